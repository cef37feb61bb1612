#include "crowds/PTUSpecialCrowd.h"

#include "audio/SoundPlayer.h"
#include "common/LevelLayers.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "structures/BombExploding.h"
#include "structures/BombType.h"

namespace {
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
    // Planted bombs carry their circle collider on their own layer, and only there are they
    // searched for.
    found = GetRuntime().GetOrAddSystem<PhysicsWorld2D>().OverlapCircle(at, kSearchRadius,
                                                                        LevelLayers::kBombsMask);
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

IndividualCrowd::Headcount PTUSpecialCrowd::CountedIn() const {
  return {&InLevelController::equippedNumber, &InLevelController::currentPTUCount,
          &InLevelController::DeductPTUNumber, 6};
}
