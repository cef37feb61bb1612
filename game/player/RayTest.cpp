#include "player/RayTest.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "physics/PhysicsWorld2D.h"
#include "player/FoundCoolDownTimer.h"

namespace {
// Layers that block a watcher's view: buildings (8) and the two obstacle layers (17, 19).
constexpr int kBlockingMasks[] = {256, 131072, 524288};
constexpr float kSightDistance = 4.1f;
constexpr float kCoolDownSeconds = 5.f;
}  // namespace

void RayTest::Awake() {
  if (SceneObject* spy = GetRuntime().Find("PlayerSpy")) spyPlayer = spy->Handle();
  Schedule(&RayTest::TestRay, 1.f, 0.5f);
}

void RayTest::OnTriggerEnter2D(Collider2D& /*other*/) {
  isPlayerInTrigger = true;
}
void RayTest::OnTriggerExit2D(Collider2D& /*other*/) {
  isPlayerInTrigger = false;
}

void RayTest::TestRay() {
  if (isFound || !isPlayerInTrigger) return;
  SceneObject* spy = spyPlayer.Get();
  if (spy == nullptr) return;
  const Vec2 from = GetTransform().Position();
  const Vec2 to = spy->GetTransform().Position();
  auto& world = GetRuntime().GetOrAddSystem<PhysicsWorld2D>();
  for (int mask : kBlockingMasks) {
    if (world.Linecast(from, to, LayerMask(mask))) return;
  }
  if (!(Vec2::Distance(from, to) < kSightDistance)) return;
  OnAlertLevelChanged.Raise(10);
  isFound = true;
  Schedule(&RayTest::FoundCoolDown, kCoolDownSeconds);
  // Scheduled right after the watcher's own call, so both end the pause in the same moment; the
  // timer's call still comes when this watcher or its level is gone.
  FoundCoolDownTimer::StartCoolDown(GetRuntime(), kCoolDownSeconds);
}

void RayTest::FoundCoolDown() {
  isFound = false;
}
