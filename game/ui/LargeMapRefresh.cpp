/*
 * Draws the camera's picture in single frames: each LateUpdate switches the camera on or off anew,
 * and OnDisable forgets that the picture was shown.
 */
#include "ui/LargeMapRefresh.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "render/Camera.h"

bool LargeMapRefresh::Shown() const {
  for (const Ref<SceneObject>& viewer : viewers) {
    if (const SceneObject* o = viewer.Get(); o != nullptr && o->ActiveInHierarchy()) return true;
  }
  return false;
}

void LargeMapRefresh::LateUpdate() {
  Camera* camera = Object().Get<Camera>();
  if (camera == nullptr) return;
  // LateUpdate runs before the frame is drawn: what is decided here holds for this frame.
  const bool shown = Shown();
  bool draw = false;
  if (!shown) {
    shown_ = false;
  } else if (!shown_) {
    shown_ = true;
    draw = true;
  } else {
    sinceDrawn_ += GetRuntime().GetTime().deltaTime;
    draw = sinceDrawn_ >= interval;
  }
  // Overshoot is dropped, not carried over: with 0.04 s frames and an interval of 0.1 the picture
  // is drawn on every third frame.
  if (draw) sinceDrawn_ = 0.f;
  camera->SetEnabled(draw);
}

void LargeMapRefresh::OnDisable() {
  shown_ = false;
}
