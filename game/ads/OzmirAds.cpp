/*
 * Asks the ad service for the two advert units and receives its answers as a listener. Loads wait
 * for the service by scheduling themselves again until it is initialized. An interstitial is shown
 * only after the time kept in the preferences passes the cap, while a rewarded advert has no cap.
 * When a rewarded show is completed, the shared event is raised and the next rewarded advert is
 * loaded.
 */
#include "ads/OzmirAds.h"

#include "ads/HouseAdvertScreen.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "platform/AdServiceSystem.h"
#include "platform/PreferencesStore.h"

// Hands the service a weak pointer, so that a pending load or show does not keep this component
// alive. The component must already be owned by a shared pointer for shared_from_this to work.
template <class Listener>
std::weak_ptr<Listener> OzmirAds::Self() {
  return std::weak_ptr<Listener>(std::static_pointer_cast<OzmirAds>(shared_from_this()));
}

void OzmirAds::Awake() {
  GetRuntime().GetOrAddSystem<AdServiceSystem>();
  // Without an installed house ad service there is no screen to attach.
  if (HouseAdService* house = HouseAdService::Installed()) HouseAdvertScreen::Attach(*house);
}

void OzmirAds::LoadInterstitialAd() {
  AdService& service = AdService::Instance();
  if (service.IsInitialized()) {
    Log::Info("Loading Ad: " + _androidAdUnitId);
    service.Load(_androidAdUnitId, Self<AdLoadListener>());
  } else {
    Log::Info("Loading Ad: " + _androidAdUnitId + " failed, retrying in 5 second...");
    // Tries again every 5 seconds until the service is initialized; a load the service itself
    // reports as failed is only logged, not repeated.
    Schedule(&OzmirAds::LoadInterstitialAd, 5.f);
  }
}

void OzmirAds::LoadRewardedAd() {
  AdService& service = AdService::Instance();
  if (service.IsInitialized()) {
    Log::Info("Loading Ad: " + _androidAdRewardedId);
    service.Load(_androidAdRewardedId, Self<AdLoadListener>());
  } else {
    Log::Info("Loading Ad: " + _androidAdRewardedId + " failed, retrying in 1 second...");
    Schedule(&OzmirAds::LoadRewardedAd, 1.f);
  }
}

void OzmirAds::ShowInterstitialAd() {
  PreferencesStore& prefs = PreferencesStore::Instance();
  const std::string stored = prefs.GetString(kLastInterstitialKey, "");
  const std::optional<LocalDateTime> read =
      stored.empty() ? std::nullopt : LocalDateTime::Parse(stored);
  // Missing or unreadable text, or a year up to 1000, counts as no earlier advert. The field then
  // keeps its value, at first the year 1, so the cap below lets the first advert through.
  if (read && read->Year() > 1000) {
    lastInterstitialTime = *read;
  } else {
    prefs.SetString(kLastInterstitialKey, LocalDateTime::Now().ToText());
  }
  if (LocalDateTime::Now().SecondsSince(lastInterstitialTime) < kInterstitialCapSeconds) return;
  // Stored before the show is requested, so the next 240 seconds count from the request, whatever
  // the service answers.
  prefs.SetString(kLastInterstitialKey, LocalDateTime::Now().ToText());
  Log::Info("Showing Ad: " + _androidAdUnitId);
  AdService::Instance().Show(_androidAdUnitId, Self<AdShowListener>());
}

void OzmirAds::ShowRewardedAd() {
  Log::Info("Showing Ad: " + _androidAdRewardedId);
  AdService::Instance().Show(_androidAdRewardedId, Self<AdShowListener>());
}

void OzmirAds::OnAdLoaded(const std::string& unitId) {
  Log::Info("Ad Loaded: " + unitId);
}

void OzmirAds::OnAdFailedToLoad(const std::string& unitId, AdLoadError error,
                                const std::string& message) {
  Log::Info("Error loading Ad Unit: " + unitId + " - " + std::string(NameOf(error)) + " - " +
            message);
}

void OzmirAds::OnShowFailure(const std::string& unitId, AdShowError error,
                             const std::string& message) {
  Log::Info("Error showing Ad Unit " + unitId + ": " + std::string(NameOf(error)) + " - " +
            message);
}

void OzmirAds::OnShowStart(const std::string& /*unitId*/) {}

void OzmirAds::OnShowClick(const std::string& /*unitId*/) {}

void OzmirAds::OnShowComplete(const std::string& unitId, AdShowCompletionState state) {
  Log::Info("Completed showing Ad Unit " + unitId);
  // Only a rewarded advert watched to completion pays out; any other end state, or the
  // interstitial, is just logged.
  if (unitId == _androidAdRewardedId && state == AdShowCompletionState::Completed) {
    Log::Info("Giving Reward " + _androidAdRewardedId);
    OnRewardedShowCompleted.Raise();
    LoadRewardedAd();
  }
}
