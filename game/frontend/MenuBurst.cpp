/*
 * Puts the burst on the canvas over its world point, then scales it from 0.3 to 1.15 and fades its
 * image, if any, to zero.
 */
#include "frontend/MenuBurst.h"

#include "core/Runtime.h"
#include "render/Camera.h"
#include "tween/TransformTweens.h"
#include "ui/Image.h"
#include "ui/UISystem.h"
#include "ui/UITweens.h"

void MenuBurst::Awake() {
  Transform& transform = GetTransform();
  if (const Camera* camera = Camera::Main()) {
    transform.SetPosition(UISystem::WorldToUI(*camera, transform.Position()));
  }
  transform.SetLocalScale({0.3f, 0.3f});
  Tweens::Scale(transform, Vec2{1.15f, 1.15f}, 0.6f);
  if (Image* image = Object().Get<Image>()) {
    // Waits out the 0.6 s growth, so fading runs from 0.6 to 1.3 s.
    Tweens::Fade(*image, 0.f, 0.7f).SetDelay(0.6f);
  }
}
