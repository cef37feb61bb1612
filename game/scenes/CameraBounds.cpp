/*
 * Each LateUpdate limits the rig's position per axis, using the camera's half height and, across,
 * that times its aspect.
 */
#include "scenes/CameraBounds.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "render/Camera.h"

namespace {

float ClampAxis(float wanted, float half, float low, float length) {
  // A half view of 5 on a side of 8 gives low + 4; returning here also keeps std::clamp's lower
  // bound below its upper.
  if (2.f * half >= length) return low + length * 0.5f;
  return std::clamp(wanted, low + half, low + length - half);
}

}  // namespace

Vec2 CameraBounds::Clamp(Vec2 wanted, Vec2 halfSize, const Rect& map) {
  return {ClampAxis(wanted.x, halfSize.x, map.x, map.width),
          ClampAxis(wanted.y, halfSize.y, map.y, map.height)};
}

void CameraBounds::LateUpdate() {
  const Camera* view = camera.Get();
  if (view == nullptr) return;
  const float half = view->orthographicSize;
  Transform& rig = GetTransform();
  rig.SetPosition(Clamp(rig.Position(), {half * view->Aspect(), half}, map));
}
