#pragma once

#include "core/Component.h"

// Keeps the spy on the streets: a step into a building, an obstacle or past the map's edge is
// put back onto the edge it crossed, so the spy slides along walls instead of walking through
// them. Runs after the joystick has moved the spy and before the spy looks for a building.
class StreetConfinement : public Component {
 public:
  void Update() override;
};
