/*
 * Handles choosing a bomb or tool, paying for it and planting it on a building. The buttons store
 * their choice in bombIndex, which BuyBombs reads for the price and PlantBomb for the template,
 * timing and image. Neither of these two calls the other, so the caller has to buy first and plant
 * after a true result.
 */
#include <string>

#include "audio/SoundPlayer.h"
#include "common/BombIndex.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "physics/Collider2D.h"
#include "player/SpyPlayer.h"
#include "render/ParticleEffect.h"
#include "structures/BombExploding.h"

int InLevelController::PriceOf(int index) {
  switch (index) {
    case 0:
      return 100;
    case 1:
      return 250;
    case 2:
      return 150;
    case 3:
      return 500;
    case 4:
      // A price of 0 passes the balance check even with no money left.
      return 0;
    case 5:
      return 400;
    case 6:
      return 1000;
    default:
      // The potions were paid for in the shop.
      return 0;
  }
}

// Holds the flag for half a second, during which BombsChoosing does not raise its click event
// again.
TimedSequence InLevelController::ClickWait() {
  isClickWaiting = true;
  co_await Wait(0.5f);
  isClickWaiting = false;
}

void InLevelController::BombsChoosing() {
  if (!isClickWaiting) {
    StartSequence(ClickWait());
    OnChooseBombsClicked.Raise();
  }

  SceneObject* spyObject = playerSpy.Get();
  SpyPlayer* spy = spyObject != nullptr ? spyObject->Get<SpyPlayer>() : nullptr;
  // The button update below is not held back by the click wait; it runs on each call as long as
  // the spy has its component.
  if (spy == nullptr) return;
  // The button is switched before the flag changes, so it still sees the previous choice.
  if (BombIndex::IsTool(bombIndex)) {
    spy->TogglePlantButton(true);
    isToolsSelected = true;
  } else {
    spy->TogglePlantButton(false);
    isToolsSelected = false;
  }
}

void InLevelController::ChooseIndex(int index) {
  // Raised before the index is stored, so a listener that reads bombIndex here still sees the
  // former choice.
  OnChooseBombAnim.Raise(index);
  bombIndex = index;
}

void InLevelController::Bomb0Clicked() {
  ChooseIndex(0);
}
void InLevelController::Bomb1Clicked() {
  ChooseIndex(1);
}
void InLevelController::Bomb2Clicked() {
  ChooseIndex(2);
}
void InLevelController::Bomb3Clicked() {
  ChooseIndex(3);
}
void InLevelController::Bomb4Clicked() {
  ChooseIndex(4);
}
void InLevelController::Bomb5Clicked() {
  ChooseIndex(5);
}
void InLevelController::Bomb6Clicked() {
  ChooseIndex(6);
}
// The three potion buttons (see ToolActivation).
void InLevelController::Tool0Clicked() {
  ChooseIndex(BombIndex::kHealingTool);
}
void InLevelController::Tool1Clicked() {
  ChooseIndex(BombIndex::kTimeTool);
}
void InLevelController::Tool2Clicked() {
  ChooseIndex(BombIndex::kEarthquakeTool);
}

bool InLevelController::BuyBombs() {
  const int price = PriceOf(bombIndex);
  // Tested before anything is taken, so a purchase cannot push the balance below zero. Having
  // exactly the price is enough: 250 buys index 1 and leaves 0.
  if (money < price) {
    if (SoundPlayer* error = cashErrorPlayer.Get()) error->Play();
    OnInsufficientBalance.Raise();
    return false;
  }
  money -= price;
  OnMoneyChange();
  if (SoundPlayer* cash = cashPlayer.Get()) cash->Play();
  return true;
}

TimedSequence InLevelController::PlantBomb(Ref<ParticleEffect> smokeParticle,
                                           Ref<Collider2D> target) {
  // This runs on the spy; the controller is checked again after the wait.
  const Ref<InLevelController> self = HandleAs<InLevelController>();
  // Copied before the wait, since the player may choose another bomb while this one is being
  // deployed.
  const int i = bombIndex;
  const float t = entityData.GetDeployTimeFromIndex(i);
  OnPlantBombSuccessful.Raise(t);
  if (ParticleEffect* smoke = smokeParticle.Get()) smoke->Play();

  const float detectBonus = entityData.GetDetectBonusFromIndex(i);
  // People react when the planting starts, before the bomb exists. The 2 is the radius of the
  // circle searched around the building.
  if (Collider2D* building = target.Get()) DriveAway(&building->Object(), 2, detectBonus);

  co_await Wait(t);

  // Stopped ahead of the controller check, so the smoke ends even if the controller is gone.
  if (ParticleEffect* smoke = smokeParticle.Get()) smoke->Stop();
  if (!self.Alive()) co_return;
  // The building is looked up again because it may have vanished during the wait. In that case, or
  // with no template for the index, no bomb is made.
  Collider2D* building = target.Get();
  if (building == nullptr || i < 0 || static_cast<std::size_t>(i) >= bombs.size() ||
      !bombs[static_cast<std::size_t>(i)]) {
    co_return;
  }
  SceneObject& buildingObject = building->Object();

  SceneObject& bomb = GetRuntime().Instantiate(bombs[static_cast<std::size_t>(i)],
                                               buildingObject.GetTransform().Position(), 0.f,
                                               setBombBackground.Get());
  // The bomb reads its own index back from this name.
  bomb.SetName("Bomb" + std::to_string(i));
  if (auto* exploding = bomb.Get<BombExploding>()) exploding->Launch(&buildingObject);

  // The image is looked up for listeners alone; an index beyond bombImages gives an empty sprite.
  // The id sent is the building's, not the bomb's.
  if (!OnSetBombEvent.Empty()) {
    const Sprite image = static_cast<std::size_t>(i) < bombImages.size()
                             ? bombImages[static_cast<std::size_t>(i)]
                             : Sprite{};
    OnSetBombEvent.Raise(buildingObject.InstanceId(), image, entityData.GetDeployTimeFromIndex(i));
  }
}
