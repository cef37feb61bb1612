#include "crowds/PTUSpecialCrowd.h"

#include "audio/SoundPlayer.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "physics/Collider2D.h"
#include "physics/LayerMask.h"
#include "physics/PhysicsWorld2D.h"
#include "structures/BombExploding.h"
#include "structures/BombType.h"

namespace {
// Planted bombs carry their circle collider on this layer, and only there are they searched for.
constexpr int kBombLayer = 16;
constexpr float kSearchRadius = 1.5f;
// Searches in a row that must find the claimed bomb before the fourth one destroys it.
constexpr std::int32_t kFindsBeforeDefused = 3;
}  // namespace

void PTUSpecialCrowd::SetUp() {
  TakeCommonReferences();
  hp = crowdData.ptuFullHP;
  hpPercentage = 1.f / static_cast<float>(crowdData.ptuFullHP);
  UseFirstChildAsLook();
  Schedule(&PTUSpecialCrowd::DetectBomb, 0.f, 1.f);
}

void PTUSpecialCrowd::DetectBomb() {
  const int draw = Random::Int(0, 19);
  Collider2D* found = nullptr;
  if (draw < crowdData.ptuDetectIndex || isBombFirstFound) {
    const Vec2 at = GetTransform().Position();
    found = GetRuntime().GetOrAddSystem<PhysicsWorld2D>().OverlapCircle(
        at, kSearchRadius, LayerMask::Of({kBombLayer}));
  }
  if (found == nullptr) {
    firstFoundFrame = 0;
    isBombFirstFound = false;
    return;
  }

  BombExploding* bomb = found->Object().Get<BombExploding>();
  if (bomb == nullptr) return;
  const int self = Object().InstanceId();
  // A claimed bomb belongs to its claimer for good; the others leave it alone entirely.
  if (bomb->defuseFrom != 0 && bomb->defuseFrom != self) return;

  OnAlertLevelChanged.Raise(Random::Int(1, 5));
  OnDriveAwayCrowdEvent.Raise(&Object(), 2, 2.0f);

  if (firstFoundFrame < kFindsBeforeDefused) {
    bomb->defuseFrom = self;
    isBombFirstFound = true;
    if (firstFoundFrame == 0) OnDetectedBombs.Raise(&Object(), 3);
    ++firstFoundFrame;
    return;
  }

  OnDetectedBombs.Raise(&Object(), 6);
  isBombFirstFound = false;
  firstFoundFrame = 0;
  GetRuntime().Destroy(bomb->Object());
  // The timed charge's beep is shared by all of them: a defused one silences it for every one.
  if (bomb->bombType == BombType::Bomb3) {
    if (InLevelController* controller = inLevelController.Get()) {
      if (SoundPlayer* beep = controller->c4BeepPlayer.Get()) beep->Stop();
    }
  }
}

void PTUSpecialCrowd::HPController(int hurtValue, int timeToDestroy) {
  IndividualCrowd::HPController(hurtValue, timeToDestroy);
  if (firstFoundFrame >= 1) OnDetectedBombs.Raise(&Object(), 5);
}

void PTUSpecialCrowd::HPAddingController(int healValue, int timeToDestroy) {
  IndividualCrowd::HPAddingController(healValue, timeToDestroy);
}

TimedSequence PTUSpecialCrowd::WaitForDeath() {
  if (InLevelController* controller = inLevelController.Get()) {
    controller->killedNumber += 1;
    controller->DeductPTUNumber(true);
  }
  co_await Wait(0.4f);
  DeathEffects();
}

void PTUSpecialCrowd::RandomRemove() {
  const int draw = Random::Int(0, 5);
  InLevelController* controller = inLevelController.Get();
  if (draw != 0 || controller == nullptr) return;
  if (controller->equippedNumber < controller->currentPTUCount) {
    controller->DeductPTUNumber(false);
    GetRuntime().Destroy(Object());
  }
}
