/*
 * Converts between local and world values by recursing through the parents. Points are scaled,
 * rotated, then moved, and the inverse undoes this in reverse order, starting from the root.
 * Setters store local values and end with NoteChange, which keeps the identity shortcut correct.
 */
#include "core/Transform.h"

#include "core/SceneObject.h"

Vec2 Transform::TransformPoint(Vec2 local) const {
  const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
  const Vec2 inParent = localPosition_ + math::Rotate(scaled, localRotation_);
  const Transform* parent = Parent();
  return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  const Transform* parent = Parent();
  const Vec2 inParent = parent != nullptr ? parent->InverseTransformPoint(world) : world;
  const Vec2 unrotated = math::Rotate(inParent - localPosition_, -localRotation_);
  // A zero scale has no inverse, so that axis yields 0 instead of dividing by zero.
  return {localScale_.x != 0.f ? unrotated.x / localScale_.x : 0.f,
          localScale_.y != 0.f ? unrotated.y / localScale_.y : 0.f};
}

void Transform::SetPosition(Vec2 world) {
  const Transform* parent = Parent();
  if (parent == nullptr || parent->IsIdentityChain()) {
    localPosition_ = world;
  } else {
    localPosition_ = parent->InverseTransformPoint(world);
  }
  NoteChange();
}

float Transform::Rotation() const {
  const Transform* parent = Parent();
  return localRotation_ + (parent != nullptr ? parent->Rotation() : 0.f);
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* parent = Parent();
  // Angles are not wrapped: 350 under a parent at -20 stores 370.
  localRotation_ = worldDegrees - (parent != nullptr ? parent->Rotation() : 0.f);
  NoteChange();
}

Vec2 Transform::LossyScale() const {
  const Transform* parent = Parent();
  const Vec2 p = parent != nullptr ? parent->LossyScale() : Vec2{1.f, 1.f};
  return {p.x * localScale_.x, p.y * localScale_.y};
}
