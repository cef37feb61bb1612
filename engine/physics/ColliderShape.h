#pragma once

#include <array>

#include "core/Math.h"

// One convex piece of a collider, in the frame of its scene object (offset and scale applied,
// rotation not: the world turns the whole body). Colliders describe themselves with these so
// that no Box2D type leaks into the components' headers.
struct ColliderShape {
  static constexpr int kMaxPolygonVertices = 8;  // Box2D's limit for one convex polygon
  enum class Kind { Circle, Polygon };

  Kind kind = Kind::Circle;
  Vec2 center{};                                   // circle
  float radius = 0.f;                              // circle
  std::array<Vec2, kMaxPolygonVertices> points{};  // polygon: convex, counter-clockwise
  int count = 0;                                   // polygon

  static ColliderShape Circle(Vec2 center, float radius) {
    ColliderShape s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = radius;
    return s;
  }
};
