// The rewarded adverts of the main menu, on the scene's advert component. The advert's end is only
// noted here (ToggleReward); the next frame update gives the reward.
#include "ads/OzmirAds.h"
#include "frontend/MainInterfaceController.h"

void MainInterfaceController::LoadRewardedAdvert() {
  if (OzmirAds* ads = ozmirAds.Get()) ads->LoadRewardedAd();
}

void MainInterfaceController::ShowRewardedAdvert() {
  if (OzmirAds* ads = ozmirAds.Get()) ads->ShowRewardedAd();
}

void MainInterfaceController::SubscribeToAdverts() {
  OzmirAds::OnRewardedShowCompleted.Subscribe(this, &MainInterfaceController::ToggleReward);
}

void MainInterfaceController::UnsubscribeFromAdverts() {
  OzmirAds::OnRewardedShowCompleted.Unsubscribe(this, &MainInterfaceController::ToggleReward);
}
