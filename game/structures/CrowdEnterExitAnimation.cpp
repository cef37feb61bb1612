/*
 * Plays a short-lived copy of a person's picture: CrowdEnter shrinks it to nothing on its way to
 * the given point, and CrowdExit grows it from nothing to full size. Both schedule RemoveThis for
 * the moment their tweens end, so the object removes itself.
 */
#include "structures/CrowdEnterExitAnimation.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "render/SpriteRenderer.h"
#include "tween/TransformTweens.h"

namespace {
constexpr Vec2 FullSize() {
  return {CrowdEnterExitAnimation::normalCrowdScale.x, CrowdEnterExitAnimation::normalCrowdScale.y};
}

void ShowSkin(SceneObject& self, Sprite skin) {
  if (auto* renderer = self.Get<SpriteRenderer>()) renderer->sprite = std::move(skin);
}
}  // namespace

void CrowdEnterExitAnimation::CrowdEnter(Sprite crowdSkin, Vec2 from) {
  Transform& t = GetTransform();
  // Here from is the destination: BuildingHealth passes the building's position and has already
  // placed the copy at the person's.
  Tweens::Move(t, from, 0.5f, false);
  t.SetLocalScale(FullSize());
  t.SetLocalRotation(t.LocalRotation() - 90.f);
  Tweens::Scale(t, Vec2{0.f, 0.f}, 0.5f);
  ShowSkin(Object(), std::move(crowdSkin));
  Schedule(&CrowdEnterExitAnimation::RemoveThis, 0.5f);
}

void CrowdEnterExitAnimation::CrowdExit(Sprite crowdSkin, Vec2 crowdPos) {
  Transform& t = GetTransform();
  Tweens::Move(t, crowdPos, 0.3f);
  // Set before the growth starts, which would otherwise begin at the template's scale.
  t.SetLocalScale({0.f, 0.f});
  t.SetLocalRotation(t.LocalRotation() - 90.f);
  Tweens::Scale(t, FullSize(), 0.3f);
  ShowSkin(Object(), std::move(crowdSkin));
  Schedule(&CrowdEnterExitAnimation::RemoveThis, 0.3f);
}

void CrowdEnterExitAnimation::RemoveThis() {
  GetRuntime().Destroy(Object());
}
