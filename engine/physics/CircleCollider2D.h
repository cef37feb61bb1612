#pragma once

#include "physics/Collider2D.h"

// A circle around the object's position plus the offset. The radius grows with the larger of the
// object's two world scale factors, so a circle stays a circle.
class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius, Vec2 offset = {});

  [[nodiscard]] float Radius() const { return radius_; }
  void SetRadius(float radius);

  void AppendShapes(Vec2 scale, std::vector<ColliderShape>& out) const override;

 private:
  float radius_ = 0.5f;
};
