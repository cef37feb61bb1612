#pragma once

#include "core/Math.h"

class SceneObject;

// Position, rotation (degrees about the axis out of the screen) and scale of a scene object
// relative to its parent. World values are computed through the parent chain when asked.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  [[nodiscard]] Vec2 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p) { localPosition_ = p; }
  [[nodiscard]] float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  [[nodiscard]] Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; }
  // Depth kept for the few things that need it (the camera's distance); no effect on 2D layout.
  [[nodiscard]] float Z() const { return z_; }
  void SetZ(float z) { z_ = z; }

  [[nodiscard]] Vec2 Position() const;
  void SetPosition(Vec2 world);
  [[nodiscard]] float Rotation() const;
  void SetRotation(float worldDegrees);
  [[nodiscard]] Vec2 LossyScale() const;

  void Translate(Vec2 delta) { SetPosition(Position() + delta); }
  // Maps a point from this transform's local space to the world, and back.
  [[nodiscard]] Vec2 TransformPoint(Vec2 local) const;
  [[nodiscard]] Vec2 InverseTransformPoint(Vec2 world) const;

  [[nodiscard]] SceneObject& Object() const { return *owner_; }
  [[nodiscard]] Transform* Parent() const;
  // True when this transform and all above it leave points where they are: the containers that
  // only group things ("Crowds", "Bombs") are such, and their thousands of children then skip
  // the arithmetic.
  [[nodiscard]] bool IsIdentityChain() const;

 private:
  SceneObject* owner_;
  Vec2 localPosition_{};
  float localRotation_ = 0.f;
  Vec2 localScale_{1.f, 1.f};
  float z_ = 0.f;
};
