#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "physics/ColliderShape.h"

class PhysicsWorld2D;
struct ColliderBody;

// A 2D collider: the shape of a scene object in the physics world, on its object's layer.
//
// While it is enabled and its object is active, the collider is in the world (the object's
// runtime gets a PhysicsWorld2D on first use). Queries see it at once when it is added, enabled
// or activated, and no more at once when it is disabled, its object deactivated or destroyed at
// once. It follows its object's world position, rotation and scale at every physics step (queries
// in between see it where the last step, or its entry into the world, put it).
//
// A trigger area (`SetTrigger(true)`) calls OnTriggerEnter2D / OnTriggerExit2D on the components
// of both objects when another collider starts or stops overlapping it; see PhysicsWorld2D for
// when and in which order, and docs/physics.md for what a destroyed or deactivated object sends.
// Static colliders (`SetStatic(true)`: buildings, obstacles, scenery) save work and never touch
// other static colliders; moving ones, the default, touch both kinds.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  [[nodiscard]] Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  [[nodiscard]] bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  [[nodiscard]] bool IsStatic() const { return static_; }
  void SetStatic(bool isStatic);

  // The layer of its scene object.
  [[nodiscard]] int Layer() const;
  // Place among all colliders of the program run, in the order they were created; queries list
  // their results in this order.
  [[nodiscard]] std::uint32_t CreationOrder() const { return creationOrder_; }
  // In the world now: enabled, object active, not being destroyed.
  [[nodiscard]] bool InWorld() const;
  // World-space bounding box of the shape as the world holds it (empty when not in the world).
  [[nodiscard]] Rect Bounds() const;
  // Whether the shape, as the world holds it, covers `point` (edges included).
  [[nodiscard]] bool OverlapPoint(Vec2 point) const;

  // The convex pieces of the shape for the given world scale of the object, offset applied.
  virtual void AppendShapes(Vec2 scale, std::vector<ColliderShape>& out) const = 0;

 protected:
  Collider2D();
  // Subclasses call this when their geometry changes, so the world rebuilds the shape.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;

  Vec2 offset_{};
  bool trigger_ = false;
  bool static_ = false;
  std::uint32_t creationOrder_;

  // Held by the world while the collider is in it.
  PhysicsWorld2D* world_ = nullptr;
  std::unique_ptr<ColliderBody> body_;
  std::size_t registryIndex_ = 0;
  Vec2 syncedPosition_{};
  float syncedRotation_ = 0.f;
  Vec2 syncedScale_{1.f, 1.f};
  int syncedLayer_ = 0;
};
