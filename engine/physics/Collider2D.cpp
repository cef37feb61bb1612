#include "physics/Collider2D.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "physics/ColliderBody.h"
#include "physics/PhysicsWorld2D.h"

namespace {
// Colliders of all runtimes of the program share one count, so creation order is total.
std::uint32_t g_nextCreationOrder = 1;
}  // namespace

Collider2D::Collider2D() : creationOrder_(g_nextCreationOrder++) {}

Collider2D::~Collider2D() {
  // Normally the world let go in OnDisable and OnDestroy; this covers a collider freed while still
  // inside (objects made during shutdown), where no trigger call may run any more.
  if (world_ != nullptr) world_->Discard(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetStatic(bool isStatic) {
  if (isStatic == static_) return;
  static_ = isStatic;
  ShapeChanged();
}

int Collider2D::Layer() const {
  return Object().Layer();
}

bool Collider2D::InWorld() const {
  return world_ != nullptr && !Object().IsDestroying();
}

void Collider2D::ShapeChanged() {
  if (world_ != nullptr) world_->Rebuild(*this);
}

Rect Collider2D::Bounds() const {
  return world_ != nullptr ? world_->BoundsOf(*this) : Rect{};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  return InWorld() && world_->ContainsPoint(*this, point);
}

void Collider2D::OnEnable() {
  GetRuntime().GetOrAddSystem<PhysicsWorld2D>().Register(*this);
}

void Collider2D::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void Collider2D::OnDestroy() {
  // The leave calls this collider still owes go out now, while its object is whole.
  if (PhysicsWorld2D* world = GetRuntime().GetSystem<PhysicsWorld2D>()) world->Forget(*this);
}
