#pragma once

#include "physics/Collider2D.h"

// A rectangle of `size` centred on the object's position plus the offset, turning with the object
// and stretched by its world scale.
class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size, Vec2 offset = {});

  [[nodiscard]] Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

  void AppendShapes(Vec2 scale, std::vector<ColliderShape>& out) const override;

 private:
  Vec2 size_{1.f, 1.f};
};
