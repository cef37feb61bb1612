#include "physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/Collider2D.h"
#include "physics/ColliderBody.h"
#include "physics/ShapeOverlap.h"

static_assert(ColliderShape::kMaxPolygonVertices == b2_maxPolygonVertices);

namespace {

// A moving piece's leaf in the tree is this much larger than the piece on every side, on top of
// Box2D's own 0.1 and its look-ahead along the motion. Larger margins re-enter walkers into the
// tree less often but give trigger areas and queries more candidates to test; in
// bench/physics_queries.cpp margins from 0.1 to 0.9 made no difference to a step, and 0.1 gave
// the fastest queries.
constexpr float kMovingMargin = 0.1f;
// Longest move between two physics steps that counts as walking rather than a jump.
constexpr float kMaxPredictedStep = 0.5f;

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

bool Destroying(const Collider2D& c) {
  return c.Object().IsDestroying();
}

bool EarlierThan(const Collider2D* a, const Collider2D* b) {
  return a->CreationOrder() < b->CreationOrder();
}

void SortAndUnique(std::vector<Collider2D*>& results) {
  // A collider made of several convex pieces is reported once per piece.
  std::sort(results.begin(), results.end(), EarlierThan);
  results.erase(std::unique(results.begin(), results.end()), results.end());
}

// Fills a Box2D polygon from convex counter-clockwise corners. Box2D's own Set would rebuild the
// hull and weld corners, asserting on thin input; the corners are already clean here. Polygons
// get no skin radius, so that overlaps are exact rather than 1 cm generous.
bool MakePolygon(const ColliderShape& s, b2PolygonShape& out) {
  if (s.count < 3 || s.count > b2_maxPolygonVertices) return false;
  float twiceArea = 0.f;
  b2Vec2 centroid(0.f, 0.f);
  const b2Vec2 origin = ToB2(s.points[0]);
  for (int i = 0; i < s.count; ++i) {
    const b2Vec2 a = ToB2(s.points[static_cast<std::size_t>(i)]);
    const b2Vec2 b = ToB2(s.points[static_cast<std::size_t>((i + 1) % s.count)]);
    if (!a.IsValid()) return false;
    const b2Vec2 edge = b - a;
    const float length = edge.Length();
    if (length < 1e-6f) return false;
    out.m_vertices[i] = a;
    out.m_normals[i] = b2Vec2(edge.y / length, -edge.x / length);
    const float cross = b2Cross(a - origin, b - origin);
    twiceArea += cross;
    centroid += cross * (a + b + origin);
  }
  if (twiceArea <= 1e-10f) return false;
  out.m_count = s.count;
  out.m_centroid = (1.f / (3.f * twiceArea)) * centroid;
  out.m_radius = 0.f;
  return true;
}

// World position, rotation and scale of a transform in one walk up its parents (the same sums as
// Transform's own accessors, which would each walk the chain again).
struct WorldPose {
  Vec2 position;
  float rotation;
  Vec2 scale;
};
WorldPose PoseOf(const Transform& t) {
  WorldPose pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  const Transform* parent = t.Parent();
  if (parent == nullptr || parent->IsIdentityChain()) return pose;
  for (const Transform* p = parent; p != nullptr; p = p->Parent()) {
    const Vec2 s = p->LocalScale();
    const Vec2 scaled{pose.position.x * s.x, pose.position.y * s.y};
    const float turn = p->LocalRotation();
    pose.position = p->LocalPosition() + (turn == 0.f ? scaled : math::Rotate(scaled, turn));
    pose.rotation += turn;
    pose.scale = {pose.scale.x * s.x, pose.scale.y * s.y};
  }
  return pose;
}

b2AABB Grow(const b2AABB& box, float margin) {
  b2AABB out;
  out.lowerBound = box.lowerBound - b2Vec2(margin, margin);
  out.upperBound = box.upperBound + b2Vec2(margin, margin);
  return out;
}

b2AABB PieceBounds(const ColliderPiece& piece) {
  b2AABB box;
  piece.Shape().ComputeAABB(&box, piece.body->xf, 0);
  return box;
}

// The shape of a query: a circle, or a box turned by an angle, in world space.
struct QueryShape {
  bool isCircle = true;
  b2CircleShape circle;
  b2PolygonShape box;
  b2AABB aabb;

  [[nodiscard]] bool Overlaps(const ColliderPiece& piece) const {
    if (isCircle) {
      if (piece.isCircle) {
        return shape_overlap::CircleCircle(circle.m_p, circle.m_radius, piece.worldCenter,
                                           piece.circle.m_radius);
      }
      return shape_overlap::CirclePolygon(circle.m_p, circle.m_radius, piece.polygon,
                                          piece.body->xf);
    }
    b2Transform identity;
    identity.SetIdentity();
    if (piece.isCircle) {
      return shape_overlap::CirclePolygon(piece.worldCenter, piece.circle.m_radius, box, identity);
    }
    return b2TestOverlap(&box, 0, &piece.polygon, 0, identity, piece.body->xf);
  }
};

const ColliderPiece& PieceOf(const b2DynamicTree& tree, int proxy) {
  return *static_cast<const ColliderPiece*>(tree.GetUserData(proxy));
}

// Walks the tree for a query shape; gathers every overlapping collider, or only the earliest.
struct OverlapWalk {
  const b2DynamicTree* tree = nullptr;
  const QueryShape& shape;
  std::vector<Collider2D*>* all;
  Collider2D* first = nullptr;

  bool QueryCallback(int proxy) {
    const ColliderPiece& piece = PieceOf(*tree, proxy);
    Collider2D* c = piece.collider;
    if (all == nullptr && first != nullptr && !EarlierThan(c, first)) return true;
    if (!shape.Overlaps(piece) || Destroying(*c)) return true;
    if (all != nullptr) all->push_back(c);
    if (first == nullptr || EarlierThan(c, first)) first = c;
    return true;
  }
};

struct PointWalk {
  const b2DynamicTree* tree = nullptr;
  b2Vec2 point;
  Collider2D* first = nullptr;

  bool QueryCallback(int proxy) {
    const ColliderPiece& piece = PieceOf(*tree, proxy);
    Collider2D* c = piece.collider;
    if (first != nullptr && !EarlierThan(c, first)) return true;
    if (piece.Shape().TestPoint(piece.body->xf, point) && !Destroying(*c)) first = c;
    return true;
  }
};

struct RayWalk {
  const b2DynamicTree* tree = nullptr;
  Collider2D* best = nullptr;
  float fraction = 1.f;
  b2Vec2 normal{0.f, 0.f};

  float RayCastCallback(const b2RayCastInput& input, int proxy) {
    const ColliderPiece& piece = PieceOf(*tree, proxy);
    Collider2D* c = piece.collider;
    b2RayCastOutput out;
    if (!piece.Shape().RayCast(&out, input, piece.body->xf, 0)) return input.maxFraction;
    if (Destroying(*c)) return input.maxFraction;
    if (best == nullptr || out.fraction < fraction ||
        (out.fraction == fraction && EarlierThan(c, best))) {
      best = c;
      fraction = out.fraction;
      normal = out.normal;
    }
    // Only nearer (or equally near) hits from here on. A hit at the very start would end the
    // walk; those are colliders holding the start point, handled before the cast.
    return out.fraction > 0.f ? out.fraction : input.maxFraction;
  }
};

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : EngineSystem(SystemPlace::Physics) {}

PhysicsWorld2D::~PhysicsWorld2D() {
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->body_.reset();
  }
}

// ---------------------------------------------------------------------------------- colliders

b2DynamicTree* PhysicsWorld2D::TreeOf(int layer) {
  if (!LayerMask::IsLayer(layer)) return nullptr;
  auto& tree = trees_[static_cast<std::size_t>(layer)];
  if (!tree) {
    tree = std::make_unique<b2DynamicTree>();
    occupied_ = occupied_.With(layer);
  }
  return tree.get();
}

template <class Visit>
void PhysicsWorld2D::ForEachTree(LayerMask layers, Visit&& visit) const {
  std::uint32_t bits = (layers & occupied_).Value();
  while (bits != 0u) {
    const int layer = std::countr_zero(bits);
    bits &= bits - 1u;
    visit(*trees_[static_cast<std::size_t>(layer)]);
  }
}

void PhysicsWorld2D::Register(Collider2D& collider) {
  if (collider.world_ == this) return;
  collider.world_ = this;
  collider.registryIndex_ = colliders_.size();
  colliders_.push_back(&collider);
  if (!LayerMask::IsLayer(collider.Object().Layer())) {
    Log::Warning("collider on \"" + collider.Object().Name() + "\": layer " +
                 std::to_string(collider.Object().Layer()) +
                 " is not one of the 32 layers; no query or trigger area will see it");
  }
  CreateBody(collider);
}

void PhysicsWorld2D::Unregister(Collider2D& collider) {
  if (collider.world_ != this) return;
  DestroyBody(collider);
  const std::size_t index = collider.registryIndex_;
  Collider2D* last = colliders_.back();
  colliders_[index] = last;
  last->registryIndex_ = index;
  colliders_.pop_back();
  collider.world_ = nullptr;
  triggers_.Removed(collider);
}

void PhysicsWorld2D::Rebuild(Collider2D& collider) {
  if (collider.world_ != this) return;
  // The trigger pairs are untouched: the next step finds them again with the new shape.
  DestroyBody(collider);
  CreateBody(collider);
}

void PhysicsWorld2D::Forget(Collider2D& collider) {
  Unregister(collider);
  triggers_.Flush(collider);
}

void PhysicsWorld2D::Discard(Collider2D& collider) {
  Unregister(collider);
  triggers_.Drop(collider);
}

void PhysicsWorld2D::CreateBody(Collider2D& collider) {
  const SceneObject& object = collider.Object();
  const WorldPose pose = PoseOf(object.GetTransform());
  collider.syncedPosition_ = Finite(pose.position) ? pose.position : Vec2{};
  collider.syncedRotation_ = std::isfinite(pose.rotation) ? pose.rotation : 0.f;
  collider.syncedScale_ = pose.scale;
  collider.syncedLayer_ = object.Layer();

  auto body = std::make_unique<ColliderBody>();
  body->xf.Set(ToB2(collider.syncedPosition_), collider.syncedRotation_ * math::kDeg2Rad);
  body->layer = LayerMask::IsLayer(collider.syncedLayer_) ? collider.syncedLayer_ : -1;
  shapeScratch_.clear();
  const Vec2 scale = Finite(collider.syncedScale_) ? collider.syncedScale_ : Vec2{1.f, 1.f};
  collider.AppendShapes(scale, shapeScratch_);
  body->pieces.reserve(shapeScratch_.size());
  for (const ColliderShape& s : shapeScratch_) {
    ColliderPiece piece;
    piece.collider = &collider;
    piece.body = body.get();
    if (s.kind == ColliderShape::Kind::Circle) {
      if (!Finite(s.center) || !std::isfinite(s.radius)) continue;
      piece.isCircle = true;
      piece.circle.m_p = ToB2(s.center);
      piece.circle.m_radius = std::max(0.f, s.radius);
      piece.worldCenter = b2Mul(body->xf, piece.circle.m_p);
    } else {
      piece.isCircle = false;
      if (!MakePolygon(s, piece.polygon)) continue;  // squeezed to nothing: nothing to touch
    }
    body->pieces.push_back(piece);
  }
  const float margin = collider.IsStatic() ? 0.f : kMovingMargin;
  if (b2DynamicTree* tree = TreeOf(body->layer)) {
    for (ColliderPiece& piece : body->pieces) {
      piece.proxy = tree->CreateProxy(Grow(PieceBounds(piece), margin), &piece);
    }
  }
  collider.body_ = std::move(body);
}

void PhysicsWorld2D::DestroyBody(Collider2D& collider) {
  if (!collider.body_) return;
  if (b2DynamicTree* tree = TreeOf(collider.body_->layer)) {
    for (const ColliderPiece& piece : collider.body_->pieces) tree->DestroyProxy(piece.proxy);
  }
  collider.body_.reset();
}

void PhysicsWorld2D::SyncCollider(Collider2D& collider) {
  const SceneObject& object = collider.Object();
  if (object.IsDestroying()) return;  // it stays as it was until its destruction completes
  const WorldPose pose = PoseOf(object.GetTransform());
  const Vec2 position = pose.position;
  const float rotation = pose.rotation;
  if (!Finite(position) || !std::isfinite(rotation)) return;
  if (pose.scale != collider.syncedScale_ || object.Layer() != collider.syncedLayer_) {
    Rebuild(collider);  // a new shape, or a move to another layer's tree
    return;
  }
  if (position == collider.syncedPosition_ && rotation == collider.syncedRotation_) return;
  // Box2D stretches a moved proxy's box ahead by four times the step's displacement. For a
  // teleport (a new member placed next to its building) that would leave a box tens of units
  // long that keeps matching every query near its path, so only a walking step is predicted.
  const Vec2 step = position - collider.syncedPosition_;
  const b2Vec2 moved =
      step.LengthSquared() <= kMaxPredictedStep * kMaxPredictedStep ? ToB2(step) : b2Vec2(0.f, 0.f);
  collider.syncedPosition_ = position;
  collider.syncedRotation_ = rotation;
  ColliderBody& body = *collider.body_;
  body.xf.Set(ToB2(position), rotation * math::kDeg2Rad);
  b2DynamicTree* tree = TreeOf(body.layer);
  for (ColliderPiece& piece : body.pieces) {
    if (piece.isCircle) piece.worldCenter = b2Mul(body.xf, piece.circle.m_p);
    if (tree == nullptr) continue;
    const b2AABB box = PieceBounds(piece);
    if (tree->GetFatAABB(piece.proxy).Contains(box)) continue;
    tree->MoveProxy(piece.proxy, Grow(box, kMovingMargin), moved);
  }
}

void PhysicsWorld2D::SyncTransforms() {
  // Rebuilding a collider inside the loop keeps the list as it is; only game code adds or removes.
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
}

void PhysicsWorld2D::SetLayersTouch(int a, int b, bool touch) {
  matrix_.Set(a, b, touch);
}

void PhysicsWorld2D::SetLayerCollisionMatrix(const LayerCollisionMatrix& matrix) {
  matrix_ = matrix;
}

// ---------------------------------------------------------------------------------- stepping

bool PhysicsWorld2D::NotRelated(const Collider2D& a, const Collider2D& b) {
  const SceneObject& oa = a.Object();
  const SceneObject& ob = b.Object();
  return &oa != &ob && !oa.IsChildOf(ob) && !ob.IsChildOf(oa);
}

void PhysicsWorld2D::FindTriggerPairs(Collider2D& trigger) {
  struct Walk {
    PhysicsWorld2D& world;
    Collider2D& trigger;
    const ColliderPiece& piece;
    bool several;
    const b2DynamicTree* tree = nullptr;
    bool QueryCallback(int proxy) {
      const ColliderPiece& other = PieceOf(*tree, proxy);
      Collider2D& c = *other.collider;
      if (&c == &trigger) return true;
      // Two triggers find each other twice; the earlier-created one does the work.
      if (c.IsTrigger() && EarlierThan(&c, &trigger)) return true;
      if (trigger.IsStatic() && c.IsStatic()) return true;
      if (!shape_overlap::Shapes(piece.Shape(), piece.body->xf, other.Shape(), other.body->xf)) {
        return true;
      }
      // Colliders of several pieces can meet more than once in a step.
      if (several || other.body->pieces.size() > 1) {
        if (world.triggers_.Touching(trigger, c)) return true;
      }
      if (!Destroying(c) && NotRelated(trigger, c)) world.triggers_.Touch(trigger, c);
      return true;
    }
  };
  const ColliderBody& body = *trigger.body_;
  if (body.layer < 0) return;
  const LayerMask touches = matrix_.Row(body.layer);
  for (const ColliderPiece& piece : body.pieces) {
    Walk walk{*this, trigger, piece, body.pieces.size() > 1};
    const b2AABB box = PieceBounds(piece);
    ForEachTree(touches, [&](const b2DynamicTree& tree) {
      walk.tree = &tree;
      tree.Query(&walk, box);
    });
  }
}

void PhysicsWorld2D::PhysicsStep(float /*fixedDeltaTime*/) {
  SyncTransforms();
  triggers_.BeginStep();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D& c = *colliders_[i];
    if (c.IsTrigger() && !c.Object().IsDestroying()) FindTriggerPairs(c);
  }
  triggers_.EndStep();
  triggers_.Dispatch();
}

void PhysicsWorld2D::SceneUnloading() {
  triggers_.SetQuiet(true);
}

void PhysicsWorld2D::SceneUnloaded() {
  triggers_.SetQuiet(false);
}

// ---------------------------------------------------------------------------------- queries

void PhysicsWorld2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                      std::vector<Collider2D*>& results) const {
  results.clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.f) return;
  QueryShape q;
  q.circle.m_p = ToB2(center);
  q.circle.m_radius = radius;
  q.aabb.lowerBound = ToB2(center) - b2Vec2(radius, radius);
  q.aabb.upperBound = ToB2(center) + b2Vec2(radius, radius);
  OverlapWalk walk{nullptr, q, &results};
  ForEachTree(mask, [&](const b2DynamicTree& tree) {
    walk.tree = &tree;
    tree.Query(&walk, q.aabb);
  });
  SortAndUnique(results);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vec2 center, float radius,
                                                          LayerMask mask) const {
  std::vector<Collider2D*> results;
  OverlapCircleAll(center, radius, mask, results);
  return results;
}

void PhysicsWorld2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask,
                                   std::vector<Collider2D*>& results) const {
  results.clear();
  if (!Finite(center) || !Finite(size) || !std::isfinite(angle) || size.x < 0.f || size.y < 0.f) {
    return;
  }
  QueryShape q;
  q.isCircle = false;
  ColliderShape box;
  box.kind = ColliderShape::Kind::Polygon;
  box.count = 4;
  // A box of no width is a line: it keeps a hair of thickness so that it still finds things.
  const Vec2 h{std::max(size.x * 0.5f, 1e-4f), std::max(size.y * 0.5f, 1e-4f)};
  const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) {
    box.points[static_cast<std::size_t>(i)] = center + math::Rotate(corners[i], angle);
  }
  if (!MakePolygon(box, q.box)) return;
  b2Transform identity;
  identity.SetIdentity();
  q.box.ComputeAABB(&q.aabb, identity, 0);
  OverlapWalk walk{nullptr, q, &results};
  ForEachTree(mask, [&](const b2DynamicTree& tree) {
    walk.tree = &tree;
    tree.Query(&walk, q.aabb);
  });
  SortAndUnique(results);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                       LayerMask mask) const {
  std::vector<Collider2D*> results;
  OverlapBoxAll(center, size, angle, mask, results);
  return results;
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) const {
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.f) return nullptr;
  QueryShape q;
  q.circle.m_p = ToB2(center);
  q.circle.m_radius = radius;
  q.aabb.lowerBound = ToB2(center) - b2Vec2(radius, radius);
  q.aabb.upperBound = ToB2(center) + b2Vec2(radius, radius);
  OverlapWalk walk{nullptr, q, nullptr};
  ForEachTree(mask, [&](const b2DynamicTree& tree) {
    walk.tree = &tree;
    tree.Query(&walk, q.aabb);
  });
  return walk.first;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 point, LayerMask mask) const {
  if (!Finite(point)) return nullptr;
  PointWalk walk{nullptr, ToB2(point)};
  b2AABB box;
  box.lowerBound = ToB2(point);
  box.upperBound = ToB2(point);
  ForEachTree(mask, [&](const b2DynamicTree& tree) {
    walk.tree = &tree;
    tree.Query(&walk, box);
  });
  return walk.first;
}

LinecastHit2D PhysicsWorld2D::Linecast(Vec2 from, Vec2 to, LayerMask mask) const {
  LinecastHit2D hit;
  if (!Finite(from) || !Finite(to)) return hit;
  if (Collider2D* inside = OverlapPoint(from, mask)) {
    hit.collider = inside;
    hit.point = from;
    return hit;
  }
  const float length = Vec2::Distance(from, to);
  if (!(length > 0.f)) return hit;
  RayWalk walk;
  b2RayCastInput input;
  input.p1 = ToB2(from);
  input.p2 = ToB2(to);
  ForEachTree(mask, [&](const b2DynamicTree& tree) {
    walk.tree = &tree;
    input.maxFraction = walk.fraction;  // a later layer only needs to beat the best so far
    tree.RayCast(&walk, input);
  });
  if (walk.best == nullptr) return hit;
  hit.collider = walk.best;
  hit.fraction = walk.fraction;
  hit.point = Vec2::Lerp(from, to, walk.fraction);
  hit.normal = FromB2(walk.normal);
  hit.distance = walk.fraction * length;
  return hit;
}

Rect PhysicsWorld2D::BoundsOf(const Collider2D& collider) const {
  if (collider.world_ != this || !collider.body_ || collider.body_->pieces.empty()) return {};
  b2AABB all = PieceBounds(collider.body_->pieces.front());
  for (const ColliderPiece& piece : collider.body_->pieces) all.Combine(PieceBounds(piece));
  return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x,
          all.upperBound.y - all.lowerBound.y};
}

bool PhysicsWorld2D::ContainsPoint(const Collider2D& collider, Vec2 point) const {
  if (collider.world_ != this || !collider.body_ || !Finite(point)) return false;
  for (const ColliderPiece& piece : collider.body_->pieces) {
    if (piece.Shape().TestPoint(piece.body->xf, ToB2(point))) return true;
  }
  return false;
}
