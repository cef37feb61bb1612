/*
 * Tests a screen point by undoing hitMatrix; a collapsed map never hits.
 */
#include "ui/UINode.h"

bool UINode::Contains(Vec2 screenPoint) const {
  UIMatrix inverse;
  if (!hitMatrix.Invert(inverse)) return false;
  if (clip && !clip->Contains(screenPoint)) return false;
  return local.Contains(inverse.Apply(screenPoint));
}
