#include "player/RayTest.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "physics/PhysicsWorld2D.h"

namespace {
// Layers that block a watcher's view: buildings (8) and the two obstacle layers (17, 19).
constexpr int kBlockingMasks[] = {256, 131072, 524288};
constexpr float kSightDistance = 4.1f;
constexpr float kCoolDownSeconds = 5.f;

// The shared pause after a sighting ends five seconds after it began, whether or not the watcher
// that saw the spy still exists, so it is kept as a point in game time rather than as a call
// scheduled on one watcher.
double g_foundUntil = -1.0;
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
  const double now = GetRuntime().GameTimeExact();
  if (isFound && g_foundUntil >= 0.0 && now + 1e-6 >= g_foundUntil) FoundCoolDown();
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
  g_foundUntil = now + kCoolDownSeconds;
  Schedule(&RayTest::FoundCoolDown, kCoolDownSeconds);
}

void RayTest::FoundCoolDown() {
  isFound = false;
  g_foundUntil = -1.0;
}
