#pragma once

#include "core/Math.h"

class Runtime;
class SceneObject;

// Builds the level's minimap: a camera high over the whole map drawing the ground and the marks
// of the buildings and the spy (the minimap layer) into a small picture, shown by a raw image in
// an outline under the counters, with the `MinimapController` that fades both.
class MinimapBuilder {
 public:
  // `hud` is the interface rectangle the minimap lives in; the map spans (0, 0) to `mapSize`.
  static SceneObject& Build(Runtime& runtime, SceneObject& hud, Vec2 mapSize);
};
