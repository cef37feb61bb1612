#pragma once

#include "core/Math.h"

class Collider2D;

// The first collider a line cast met. Empty (false) when the line met nothing.
struct LinecastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};          // where the line entered the collider (the start, when it began inside)
  Vec2 normal{};         // the collider's outward surface normal there (zero when it began inside)
  float fraction = 0.f;  // 0 at the start of the line, 1 at its end
  float distance = 0.f;  // from the start of the line to `point`

  explicit operator bool() const { return collider != nullptr; }
};
