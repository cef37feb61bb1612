#include <optional>
#include <vector>

#include "common/BombIndex.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "level/InLevelController.h"
#include "level/Saturating.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "physics/Collider2D.h"
#include "render/ParticleEffect.h"
#include "structures/BuildingHealth.h"
#include "tween/TransformTweens.h"

namespace {

// The camera's resting place under its rig.
void ResetCamera(SceneObject& camera) {
  camera.GetTransform().SetLocalPosition({0.f, 0.f});
  camera.GetTransform().SetZ(-10.f);
}

}  // namespace

// Each of the three potion buttons spends its own potion: the count element is the potion's slot
// (0 healing, 1 time, 2 earthquake), so no potion is bought in the shop for nothing and none is
// reachable only by a button that plants a bomb instead.
TimedSequence InLevelController::ToolActivation() {
  // Runs on the spy; the controller is checked again after the wait.
  const Ref<InLevelController> self = HandleAs<InLevelController>();
  const int i = bombIndex;
  std::optional<std::vector<std::int32_t>> counts;
  try {
    counts = SaveLoadSystem::SaveSystem::LoadTool();
  } catch (const SaveFileError&) {
    // An unreadable potion file: nothing is spent, nothing happens. The save system has logged
    // it, kept the file and told the interface (SaveSystem::OnSaveProblem).
    co_return;
  }
  const float t = entityData.GetDeployTimeFromIndex(i);

  const int e = BombIndex::ToolSlot(i);
  if (!counts || e < 0 || static_cast<std::size_t>(e) >= counts->size()) co_return;
  std::int32_t& count = (*counts)[static_cast<std::size_t>(e)];
  if (count <= 0) co_return;
  count -= 1;
  try {
    SaveLoadSystem::SaveSystem::SaveTools(*counts);
  } catch (const SaveFileError&) {
    co_return;  // not spent, so not used either; reported by the save system
  }
  OnToolsChanged.Raise();
  OnThrowBombImage.Raise(bombIndex, playerSpy.Get());

  co_await Wait(t);
  if (!self.Alive()) co_return;

  OnPlantBombSuccessful.Raise(t);
  if (i == BombIndex::kHealingTool) {
    StartSequence(Healing());
  } else if (i == BombIndex::kTimeTool) {
    countDownNum = Saturating::Add(countDownNum, 200);
  } else {
    Earthquake();
  }
}

void InLevelController::Earthquake() {
  for (const Ref<SceneObject>& entry : attractiveObjective) {
    SceneObject* building = entry.Get();
    auto* health = building != nullptr ? building->Get<BuildingHealth>() : nullptr;
    // Ruins are hit again too: their bars show the shock.
    if (health != nullptr) health->HPController(Random::Int(300, 699), 2.5f);
  }

  const std::vector<Ref<SceneObject>> members = crowds;
  for (const Ref<SceneObject>& entry : members) {
    SceneObject* member = entry.Get();
    if (member == nullptr) continue;
    if (Random::Int(0, 1) == 0) {
      if (auto* crowd = member->Get<IndividualCrowd>()) {
        crowd->HPController(Random::Int(10, 124), 2);
      }
    }
  }

  if (SceneObject* camera = mainCam.Get()) {
    ResetCamera(*camera);
    Tweens::ShakePosition(camera->GetTransform(), 2.f, Vec2{0.5f, 1.f}, 10, 90.f, false, true);
  }
  StartSequence(ShakePositionReset(2.f));
}

TimedSequence InLevelController::ShakePositionReset(float shakeDuration) {
  co_await Wait(shakeDuration);
  if (SceneObject* camera = mainCam.Get()) ResetCamera(*camera);
}

TimedSequence InLevelController::Healing() {
  SceneObject* spy = playerSpy.Get();
  if (spy == nullptr) co_return;
  const Vec2 centre = spy->GetTransform().Position();
  const float radius = entityData.Tool7Data().range();

  std::vector<Ref<Collider2D>> inReach;
  for (Collider2D* collider : CrowdsInCircle(centre, radius)) {
    if (collider != nullptr) inReach.push_back(collider->HandleAs<Collider2D>());
  }

  if (bombRadiusVisualiser) {
    SceneObject& flash = GetRuntime().Instantiate(bombRadiusVisualiser, centre, 0.f, nullptr);
    if (auto* effect = flash.GetInChildren<ParticleEffect>(true)) effect->startSize = radius;
    GetRuntime().Destroy(flash, 1.f);
  }
  if (SceneObject* smoke = healingSmoke.Get()) smoke->SetActive(true);

  for (const Ref<Collider2D>& entry : inReach) {
    Collider2D* collider = entry.Get();
    if (collider == nullptr) continue;
    if (auto* crowd = collider->Object().GetInParent<IndividualCrowd>()) {
      crowd->HPAddingController(50, 2);
    }
  }

  co_await Wait(2.f);
  if (SceneObject* smoke = healingSmoke.Get()) smoke->SetActive(false);
}

void InLevelController::StartToxic() {
  StartSequence(Toxic());
}

TimedSequence InLevelController::Toxic() {
  if (SceneObject* smoke = toxicSmoke.Get()) smoke->SetActive(true);
  co_await Wait(1.f);

  const std::vector<Ref<SceneObject>> members = crowds;
  for (const Ref<SceneObject>& entry : members) {
    SceneObject* member = entry.Get();
    if (member == nullptr) continue;
    if (auto* crowd = member->Get<IndividualCrowd>()) crowd->HPController(Random::Int(0, 49), 4);
  }

  co_await Wait(2.f);
  if (SceneObject* smoke = toxicSmoke.Get()) smoke->SetActive(false);
}
