#pragma once

// Internal to the physics module (included by its .cpp files only): what the world keeps of a
// collider while it is in the world, in Box2D terms.

#include <box2d/box2d.h>

#include <vector>

class Collider2D;
struct ColliderBody;

// One convex piece of a collider and its leaf in the tree of its layer.
struct ColliderPiece {
  Collider2D* collider = nullptr;
  const ColliderBody* body = nullptr;
  bool isCircle = true;
  b2Vec2 worldCenter{0.f, 0.f};  // circles: the centre in the world, kept with the transform
  b2CircleShape circle;          // in the body's frame
  b2PolygonShape polygon;        // in the body's frame
  int proxy = b2_nullNode;

  [[nodiscard]] const b2Shape& Shape() const {
    return isCircle ? static_cast<const b2Shape&>(circle) : polygon;
  }
};

struct ColliderBody {
  b2Transform xf;
  int layer = -1;  // the tree its pieces are in; -1 (no layer) keeps them out of every tree
  std::vector<ColliderPiece> pieces;  // never resized while their leaves are in the tree
};
