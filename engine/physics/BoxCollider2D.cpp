#include "physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace {
// A box squeezed to nothing (an object scaled to 0 on one axis) keeps a sliver of width, so that
// its outline still has edges to test against.
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset) {
  SetSize(size);
  SetOffset(offset);
}

void BoxCollider2D::SetSize(Vec2 size) {
  size = {std::isfinite(size.x) ? std::fabs(size.x) : 0.f,
          std::isfinite(size.y) ? std::fabs(size.y) : 0.f};
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::AppendShapes(Vec2 scale, std::vector<ColliderShape>& out) const {
  const Vec2 c{Offset().x * scale.x, Offset().y * scale.y};
  const float hx = std::max(kMinHalfExtent, size_.x * 0.5f * std::fabs(scale.x));
  const float hy = std::max(kMinHalfExtent, size_.y * 0.5f * std::fabs(scale.y));
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.count = 4;
  s.points[0] = {c.x - hx, c.y - hy};
  s.points[1] = {c.x + hx, c.y - hy};
  s.points[2] = {c.x + hx, c.y + hy};
  s.points[3] = {c.x - hx, c.y + hy};
  out.push_back(s);
}
