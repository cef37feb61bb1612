#pragma once

// Internal to the physics module: exact overlap tests between Box2D shapes, touching included.
// Circles against circles and convex polygons are tested directly (the common case among
// thousands of walkers); two polygons go through Box2D's b2TestOverlap.

#include <box2d/box2d.h>

namespace shape_overlap {

bool CircleCircle(const b2Vec2& centerA, float radiusA, const b2Vec2& centerB, float radiusB);
// `center` in world space.
bool CirclePolygon(const b2Vec2& center, float radius, const b2PolygonShape& polygon,
                   const b2Transform& xf);
bool Shapes(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);

}  // namespace shape_overlap
