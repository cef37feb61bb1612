#pragma once

#include <vector>

#include "physics/Collider2D.h"

// A polygon given by its outline in the object's local space (offset added), convex or not, in
// either winding. Concave outlines and outlines of more than eight corners are cut into convex
// pieces; an outline with no area, or with crossing edges, is reported in the log and keeps only
// the pieces that could be made of it.
class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D();
  explicit PolygonCollider2D(std::vector<Vec2> points, Vec2 offset = {});

  [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  [[nodiscard]] std::size_t PieceCount() const { return pieces_.size(); }

  void AppendShapes(Vec2 scale, std::vector<ColliderShape>& out) const override;

 private:
  void Decompose();

  std::vector<Vec2> points_;
  std::vector<std::vector<Vec2>> pieces_;  // convex, counter-clockwise, offset not applied
};
