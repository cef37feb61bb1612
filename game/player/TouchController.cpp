/*
 * Stamps the first arrival and clears the stamp on leaving or on a report over half a second
 * later.
 */
#include "player/TouchController.h"

#include "core/Runtime.h"

void TouchController::HasReachedDestination(bool hasReached) {
  if (!hasReached) {
    firstReached = 0.f;
    return;
  }
  const float now = GetRuntime().GetTime().time;
  if (firstReached == 0.f) {
    firstReached = now;
  } else if (now - firstReached > 0.5f) {
    firstReached = 0.f;
  }
}
