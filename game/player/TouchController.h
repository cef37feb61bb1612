#pragma once

#include "core/Component.h"

// Kept in the level scene for its time stamp; it changes nothing in play.
class TouchController : public Component {
 public:
  float autoDisableTime = 3.f;
  float firstReached = 0.f;

 private:
  void HasReachedDestination(bool hasReached);
};
