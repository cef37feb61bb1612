#pragma once

#include "core/Math.h"

// A press, drag or release of the primary pointer as UI widgets see it. Positions are screen
// pixels with the origin at the bottom-left and y up (the space of UI world positions).
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the previous event of the same press
};
