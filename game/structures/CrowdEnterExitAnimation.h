#pragma once

#include "assets/Sprite.h"
#include "core/Component.h"
#include "core/Math.h"

// A copy of a person's picture that shrinks into a building (or grows out of it).
class CrowdEnterExitAnimation : public Component {
 public:
  static constexpr Vec3 normalCrowdScale{2.f, 2.f, 1.f};

  void CrowdEnter(Sprite crowdSkin, Vec2 from);
  void CrowdExit(Sprite crowdSkin, Vec2 crowdPos);
  void RemoveThis();
};
