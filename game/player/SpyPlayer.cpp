/*
 * Moves the spy on joystick reports and, each frame, looks for the nearest building in reach to
 * decide whether planting is possible. `Update` stores that building in a static reference and
 * raises the button event; a press comes back through `InGameUIManager::OnPlantBomb`, and
 * `OnPlantBomb` acts on the reference `Update` stored last. The purchase and the planting or tool
 * sequences belong to `InLevelController`.
 */
#include "player/SpyPlayer.h"

#include <cmath>
#include <string>

#include "common/BombIndex.h"
#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "player/TouchController.h"
#include "render/Animator.h"
#include "render/ParticleEffect.h"
#include "ui/InGameUIManager.h"

namespace {
constexpr float kWalkSpeed = 3.f;  // world units per second at full tilt
}  // namespace

void SpyPlayer::Awake() {
  if (SceneObject* picture = Object().Child(0)) {
    if (auto* animator = picture->Get<Animator>()) spyAnimator = animator->HandleAs<Animator>();
  }
  if (auto* touch = GetRuntime().FindObjectOfType<TouchController>()) {
    touchController = touch->HandleAs<TouchController>();
  }
  if (auto* controller = GetRuntime().FindObjectOfType<InLevelController>()) {
    inLevelController = controller->HandleAs<InLevelController>();
  }
}

void SpyPlayer::OnEnable() {
  InGameUIManager::OnPlantBomb.Subscribe(this, &SpyPlayer::OnPlantBomb);
}

void SpyPlayer::OnDisable() {
  InGameUIManager::OnPlantBomb.Unsubscribe(this, &SpyPlayer::OnPlantBomb);
}

void SpyPlayer::OnJoystickMove(Vec2 dir) {
  Transform& t = GetTransform();
  // A report with no tilt moves nothing but still reaches the measurement below, which is what
  // brings the speed back to zero when the spy stops.
  if (!(dir.x * dir.x + dir.y * dir.y < 1e-10f)) {
    const float dt = GetRuntime().GetTime().deltaTime;
    t.Translate({dir.x * dt * kWalkSpeed, dir.y * dt * kWalkSpeed});
    if (SceneObject* picture = Object().Child(0)) {
      // Pushing right gives 0 + 180 = 180 degrees and pushing up 90 + 180 = 270, so the unrotated
      // picture is the one for walking left.
      picture->GetTransform().SetRotation(std::atan2(dir.y, dir.x) * (180.f / math::kPi) + 180.f);
    }
  }
  // A full-tilt report over a 1/60 second frame covers 3 / 60 = 0.05 units, which makes the speed
  // 1.
  const Vec2 position = t.Position();
  // A distance per report, not per second: the minimap and the animation only compare it.
  movingSpeed = Vec2::Distance(position, lastPos) * 20.f;
  lastPos = position;
  if (Animator* animator = spyAnimator.Get()) animator->SetFloat("Speed", movingSpeed);
}

void SpyPlayer::Update() {
  const Vec2 position = GetTransform().Position();
  auto& world = GetRuntime().GetOrAddSystem<PhysicsWorld2D>();
  const std::vector<Collider2D*> found =
      world.OverlapCircleAll(position, maxDistanceToPlaceBomb, LevelLayers::kBuildingsMask);
  Collider2D* nearest = nullptr;
  if (!found.empty()) {
    nearest = found.front();
    float best = Vec2::Distance(nearest->GetTransform().Position(), position);
    for (std::size_t i = 1; i < found.size(); ++i) {
      const float d = Vec2::Distance(found[i]->GetTransform().Position(), position);
      // Distance is taken to the building's position, not its edge, and on a tie the one found
      // first stays.
      if (d < best) {
        best = d;
        nearest = found[i];
      }
    }
  }
  nearbyStructureRef = nearest != nullptr ? nearest->HandleAs<Collider2D>() : Ref<Collider2D>{};
  TogglePlantButton(nearest != nullptr);
}

void SpyPlayer::TogglePlantButton(bool enabled) {
  // With a tool selected the button is on wherever the spy stands. Recording that as the current
  // status lets the first call after the tool is dropped see a difference and switch the button
  // off if no building is near.
  if (InLevelController::isToolsSelected) {
    OnEnablePlantButton.Raise(true);
    currentPlantButtonStatus = true;
    return;
  }
  if (enabled == currentPlantButtonStatus) return;
  OnEnablePlantButton.Raise(enabled);
  currentPlantButtonStatus = enabled;
}

void SpyPlayer::OnPlantBomb() {
  InLevelController* controller = inLevelController.Get();
  if (controller == nullptr) return;
  const bool paid = controller->BuyBombs();
  // A bomb is planted on a building; a potion is used on the spot (see
  // InLevelController::ToolActivation).
  Collider2D* structure = nearbyStructure();
  if (paid && BombIndex::IsBomb(controller->bombIndex) && structure != nullptr) {
    // A building named "Bank" gives "Scene/Objectives/Bank/SmokeParticle". Without such an object
    // the planting still starts, with an empty particle reference.
    const std::string path = "Scene/Objectives/" + structure->Object().Name() + "/SmokeParticle";
    SceneObject* smoke = GetRuntime().Find(path);
    ParticleEffect* particle = smoke != nullptr ? smoke->Get<ParticleEffect>() : nullptr;
    StartSequence(controller->PlantBomb(
        particle != nullptr ? particle->HandleAs<ParticleEffect>() : Ref<ParticleEffect>{},
        structure->HandleAs<Collider2D>()));
  }
  if (BombIndex::IsTool(controller->bombIndex)) StartSequence(controller->ToolActivation());
}
