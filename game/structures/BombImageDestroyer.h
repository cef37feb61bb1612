#pragma once

#include "core/Component.h"

// On a planted-bomb icon: removes the icon after a while.
class BombImageDestroyer : public Component {
 public:
  void DestorySprite(float SecondsToDestory);
};
