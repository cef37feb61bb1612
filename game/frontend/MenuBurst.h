#pragma once

#include "core/Component.h"

// One of the menu's decorative explosions. It is created at a world position of the menu's
// camera and drawn on the menu's canvas where the camera shows that position (behind the menu's
// buttons, over its backdrop): it pops, grows and fades in about a second.
class MenuBurst : public Component {
 public:
  void Awake() override;
};
