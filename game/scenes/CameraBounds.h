#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

class Camera;

// Keeps the camera rig where its camera shows only the map: after the level has moved the rig
// onto the spy, it is pulled back from the edges by half the view (or centred on a side of the
// map that is narrower than the view). The camera itself stays free under the rig, so a blast's
// shake still moves it.
class CameraBounds final : public Component {
 public:
  Rect map;
  Ref<Camera> camera;

  void LateUpdate() override;

  // Where a view of `halfSize` centred near `wanted` must be centred to stay inside `map`.
  [[nodiscard]] static Vec2 Clamp(Vec2 wanted, Vec2 halfSize, const Rect& map);
};
