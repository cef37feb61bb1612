/*
 * Describes a collider to the world as one scaled circle; changing the radius while in the world
 * rebuilds its body.
 */
#include "physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset) : radius_(std::max(0.f, radius)) {
  SetOffset(offset);
}

void CircleCollider2D::SetRadius(float radius) {
  // Cleaned before the comparison, so setting -3 or NaN on a radius of 0 rebuilds nothing.
  radius = std::isfinite(radius) ? std::max(0.f, radius) : 0.f;
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::AppendShapes(Vec2 scale, std::vector<ColliderShape>& out) const {
  // Absolute values keep a mirrored circle's size: scale (-2, 1) turns radius 0.5 into 1.
  const float grow = std::max(std::fabs(scale.x), std::fabs(scale.y));
  out.push_back(
      ColliderShape::Circle({Offset().x * scale.x, Offset().y * scale.y}, radius_ * grow));
}
