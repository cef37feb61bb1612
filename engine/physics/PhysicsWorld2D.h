#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EngineSystem.h"
#include "core/Math.h"
#include "physics/ColliderShape.h"
#include "physics/LayerCollisionMatrix.h"
#include "physics/LayerMask.h"
#include "physics/LinecastHit2D.h"
#include "physics/TriggerTracker.h"

class Collider2D;
class b2DynamicTree;

// The 2D physics world of a runtime: every collider that is in the world, the queries over
// them, and the trigger areas. Get it with `runtime.GetOrAddSystem<PhysicsWorld2D>()`. Built on
// Box2D's dynamic tree (broadphase), shapes and overlap tests; docs/physics.md says why it does
// not run a b2World.
//
// Queries take a layer mask and see a collider when its object's layer is in the mask, the
// collider is enabled, its object active and not being destroyed (a new layer given to an object
// counts from the next physics step, like a new position). They are exact for the shapes
// (a box whose object's position lies outside a circle is found when its outline reaches into
// it; touching counts), see trigger areas like any other collider, and list their results in the
// colliders' creation order (`Collider2D::CreationOrder`): "the first" collider of a result is the
// earliest-created one, whatever its distance or position. Moving colliders are where the last
// physics step put them (`SyncTransforms` catches them up at once). Pointers in results are valid
// until the end of the frame; keep a `Ref` (HandleAs) to hold on longer.
//
// Each physics step, after the components' FixedUpdate: (1) every collider takes its object's
// world position, rotation, scale and layer; (2) every trigger area finds what overlaps it now;
// (3) the changed pairs make their calls (TriggerTracker: leaves first, then enters, in creation
// order). A pair touches when at least one of the two is a trigger, the layer collision matrix
// lets their layers touch, they are not both static, and neither object is the other or its
// ancestor (an object's own parts do not trigger it).
//
// Leaving (also docs/physics.md): a collider that is disabled, or whose object is deactivated,
// leaves the world at once; at the next physics step both sides hear OnTriggerExit2D, except an
// object that is inactive then. An object destroyed at once leaves the queries at once, takes no
// new enters, and at the end of the frame, when its destruction completes, the others hear
// OnTriggerExit2D for it, while it is still whole; an object destroyed after a delay does the same
// when the delay is over. Switched off and on again between two steps, a collider sends nothing.
// Unloading a scene sends no trigger calls at all.
class PhysicsWorld2D final : public EngineSystem {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;

  // --- queries. A negative or non-finite size finds nothing.
  [[nodiscard]] std::vector<Collider2D*> OverlapCircleAll(
      Vec2 center, float radius, LayerMask mask = LayerMask::Everything()) const;
  void OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                        std::vector<Collider2D*>& results) const;
  // An axis-aligned box of `size` around `center`, turned by `angle` degrees.
  [[nodiscard]] std::vector<Collider2D*> OverlapBoxAll(
      Vec2 center, Vec2 size, float angle = 0.f, LayerMask mask = LayerMask::Everything()) const;
  void OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask,
                     std::vector<Collider2D*>& results) const;
  // The first collider (earliest created) that overlaps the circle, or nullptr.
  [[nodiscard]] Collider2D* OverlapCircle(Vec2 center, float radius,
                                          LayerMask mask = LayerMask::Everything()) const;
  [[nodiscard]] Collider2D* OverlapPoint(Vec2 point,
                                         LayerMask mask = LayerMask::Everything()) const;
  // The collider the line from `from` to `to` meets first; equally near ones go by creation
  // order. A collider that holds `from` is met at once (fraction 0).
  [[nodiscard]] LinecastHit2D Linecast(Vec2 from, Vec2 to,
                                       LayerMask mask = LayerMask::Everything()) const;

  // --- layers that touch in trigger areas (every pair, unless set otherwise). Changes take
  // effect at the next physics step, with leave calls for pairs that may no longer touch.
  void SetLayersTouch(int a, int b, bool touch);
  [[nodiscard]] bool LayersTouch(int a, int b) const { return matrix_.Touch(a, b); }
  void SetLayerCollisionMatrix(const LayerCollisionMatrix& matrix);
  [[nodiscard]] const LayerCollisionMatrix& GetLayerCollisionMatrix() const { return matrix_; }

  // Moves every collider to its object's transform now, instead of at the next physics step.
  void SyncTransforms();
  [[nodiscard]] std::size_t ColliderCount() const { return colliders_.size(); }
  [[nodiscard]] const TriggerTracker& Triggers() const { return triggers_; }

  // --- EngineSystem
  void PhysicsStep(float fixedDeltaTime) override;
  void SceneUnloading() override;
  void SceneUnloaded() override;

  // --- used by Collider2D
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Rebuild(Collider2D& collider);
  void Forget(Collider2D& collider);
  void Discard(Collider2D& collider);
  [[nodiscard]] Rect BoundsOf(const Collider2D& collider) const;
  [[nodiscard]] bool ContainsPoint(const Collider2D& collider, Vec2 point) const;

 private:
  void CreateBody(Collider2D& collider);
  void DestroyBody(Collider2D& collider);
  void SyncCollider(Collider2D& collider);
  void FindTriggerPairs(Collider2D& trigger);
  // Neither object is the other or an ancestor of it: an object's own parts do not trigger it.
  [[nodiscard]] static bool NotRelated(const Collider2D& a, const Collider2D& b);

  [[nodiscard]] b2DynamicTree* TreeOf(int layer);
  template <class Visit>
  void ForEachTree(LayerMask layers, Visit&& visit) const;

  // One tree per layer, made on first use: a query walks only the layers of its mask, so the
  // spy looking for buildings never wades through thousands of walkers.
  std::array<std::unique_ptr<b2DynamicTree>, LayerMask::kLayerCount> trees_;
  LayerMask occupied_;  // layers whose tree exists
  LayerCollisionMatrix matrix_;
  TriggerTracker triggers_;
  std::vector<Collider2D*> colliders_;  // in no particular order; queries sort their results
  std::vector<ColliderShape> shapeScratch_;
};
