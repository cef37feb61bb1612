#pragma once

#include "core/Math.h"

class SceneObject;

// Position, rotation (degrees about the axis out of the screen) and scale of a scene object
// relative to its parent. World values are computed through the parent chain when asked.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  [[nodiscard]] Vec2 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p) {
    localPosition_ = p;
    NoteChange();
  }
  [[nodiscard]] float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    NoteChange();
  }
  [[nodiscard]] Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) {
    localScale_ = s;
    NoteChange();
  }
  // Depth kept for the few things that need it (the camera's distance); no effect on 2D layout.
  [[nodiscard]] float Z() const { return z_; }
  void SetZ(float z) { z_ = z; }

  [[nodiscard]] Vec2 Position() const {
    if (parent_ == nullptr || parent_->IsIdentityChain()) return localPosition_;
    return parent_->TransformPoint(localPosition_);
  }
  void SetPosition(Vec2 world);
  [[nodiscard]] float Rotation() const;
  void SetRotation(float worldDegrees);
  [[nodiscard]] Vec2 LossyScale() const;

  void Translate(Vec2 delta) { SetPosition(Position() + delta); }
  // Maps a point from this transform's local space to the world, and back.
  [[nodiscard]] Vec2 TransformPoint(Vec2 local) const;
  [[nodiscard]] Vec2 InverseTransformPoint(Vec2 world) const;

  [[nodiscard]] SceneObject& Object() const { return *owner_; }
  [[nodiscard]] Transform* Parent() const { return parent_; }
  // True when this transform and all above it leave points where they are: the containers that
  // only group things ("Crowds", "Bombs") are such, and their thousands of children then skip
  // the arithmetic.
  [[nodiscard]] bool IsIdentityChain() const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
      if (!t->identity_) return false;
    }
    return true;
  }

 private:
  friend class SceneObject;
  friend class Runtime;
  void NoteChange() {
    identity_ = localPosition_ == Vec2{} && localRotation_ == 0.f && localScale_ == Vec2{1.f, 1.f};
  }

  SceneObject* owner_;
  Transform* parent_ = nullptr;  // the parent object's transform, kept by the object
  Vec2 localPosition_{};
  float localRotation_ = 0.f;
  Vec2 localScale_{1.f, 1.f};
  float z_ = 0.f;
  bool identity_ = true;
};
