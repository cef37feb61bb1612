#include "crowds/TargetCrowd.h"

#include "core/Random.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"

void TargetCrowd::SetUp() {
  TakeCommonReferences();
  hp = crowdData.normalCrowdFullHP;
  hpPercentage = 1.f / static_cast<float>(crowdData.normalCrowdFullHP);
  // The looks come first; the camera and the other two non-look children close the list.
  PickRandomSkin(3);
  StartSequence(RefreshTargetPhotoRoutine());
}

TimedSequence TargetCrowd::RefreshTargetPhotoRoutine() {
  while (true) {
    OnRefreshTargetPhoto.Raise();
    co_await Wait(0.5f);
    if (SceneObject* camera = targetCamera.Get()) {
      camera->GetTransform().SetRotation(0.f);
      camera->SetActive(true);
    }
    // On for one frame: one rendered picture for the poster.
    co_await NextFrame();
    if (SceneObject* camera = targetCamera.Get()) camera->SetActive(false);
    const int next = Random::Int(minRefreshInterval, maxRefreshInterval - 1);
    OnWatchCountDownRefresh.Raise(next);
    co_await Wait(static_cast<float>(next));
  }
}

TimedSequence TargetCrowd::WaitForDeath() {
  OnTargetDeath.Raise();
  if (InLevelController* controller = inLevelController.Get()) controller->killedNumber += 1;
  co_await Wait(0.4f);
  DeathEffects();
}
