/*
 * Keeps an outline together with the convex pieces cut from it, and hands those pieces out as
 * polygon shapes. Cutting happens only when the points are set; offset and scale are applied
 * later, in AppendShapes, so a change of either needs no new cut.
 */
#include "physics/PolygonCollider2D.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "physics/PolygonDecomposition.h"

PolygonCollider2D::PolygonCollider2D()
    : PolygonCollider2D({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}

PolygonCollider2D::PolygonCollider2D(std::vector<Vec2> points, Vec2 offset)
    : points_(std::move(points)) {
  Decompose();
  SetOffset(offset);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  // Comes before ShapeChanged so that pieces_ already matches points_ if that call asks for the
  // shapes.
  Decompose();
  ShapeChanged();
}

void PolygonCollider2D::Decompose() {
  PolygonDecomposition d = PolygonDecomposition::Of(points_, ColliderShape::kMaxPolygonVertices);
  pieces_ = std::move(d.pieces);
  if (pieces_.empty()) {
    Log::Warning("polygon collider: the outline of " + std::to_string(points_.size()) +
                 " points has no area; the collider touches nothing");
  } else if (d.crossing) {
    Log::Warning("polygon collider: the outline's edges cross; only part of it is kept");
  }
}

void PolygonCollider2D::AppendShapes(Vec2 scale, std::vector<ColliderShape>& out) const {
  // A mirroring scale turns the winding around; Box2D wants counter-clockwise corners.
  const bool mirrored = (scale.x < 0.f) != (scale.y < 0.f);
  for (const auto& piece : pieces_) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.count = static_cast<int>(std::min<std::size_t>(piece.size(), s.points.size()));
    for (int i = 0; i < s.count; ++i) {
      // With scale (-1, 1), corners 0, 1, 2 are read as 2, 1, 0; two negative factors keep the
      // winding. The offset is added before scaling, so it is scaled and mirrored too.
      const Vec2 p = piece[static_cast<std::size_t>(mirrored ? s.count - 1 - i : i)] + Offset();
      s.points[static_cast<std::size_t>(i)] = {p.x * scale.x, p.y * scale.y};
    }
    out.push_back(s);
  }
}
