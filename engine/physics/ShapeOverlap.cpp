#include "physics/ShapeOverlap.h"

namespace shape_overlap {

bool CircleCircle(const b2Vec2& centerA, float radiusA, const b2Vec2& centerB, float radiusB) {
  const b2Vec2 d = centerB - centerA;
  const float reach = radiusA + radiusB;
  return b2Dot(d, d) <= reach * reach;
}

bool CirclePolygon(const b2Vec2& center, float radius, const b2PolygonShape& polygon,
                   const b2Transform& xf) {
  // The same regions as Box2D's polygon-circle manifold: find the face the centre is most in
  // front of, then test against that face or the corner beside it.
  const b2Vec2 c = b2MulT(xf, center);
  float separation = -b2_maxFloat;
  int face = 0;
  for (int i = 0; i < polygon.m_count; ++i) {
    const float s = b2Dot(polygon.m_normals[i], c - polygon.m_vertices[i]);
    if (s > radius) return false;
    if (s > separation) {
      separation = s;
      face = i;
    }
  }
  if (separation <= 0.f) return true;  // the centre is inside
  const b2Vec2 v1 = polygon.m_vertices[face];
  const b2Vec2 v2 = polygon.m_vertices[face + 1 < polygon.m_count ? face + 1 : 0];
  if (b2Dot(c - v1, v2 - v1) <= 0.f) return b2DistanceSquared(c, v1) <= radius * radius;
  if (b2Dot(c - v2, v1 - v2) <= 0.f) return b2DistanceSquared(c, v2) <= radius * radius;
  return true;  // in front of the face, within `radius` of it
}

bool Shapes(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
  const bool circleA = a.GetType() == b2Shape::e_circle;
  const bool circleB = b.GetType() == b2Shape::e_circle;
  if (circleA && circleB) {
    const auto& ca = static_cast<const b2CircleShape&>(a);
    const auto& cb = static_cast<const b2CircleShape&>(b);
    return CircleCircle(b2Mul(xfA, ca.m_p), ca.m_radius, b2Mul(xfB, cb.m_p), cb.m_radius);
  }
  if (circleA) {
    const auto& ca = static_cast<const b2CircleShape&>(a);
    return CirclePolygon(b2Mul(xfA, ca.m_p), ca.m_radius, static_cast<const b2PolygonShape&>(b),
                         xfB);
  }
  if (circleB) {
    const auto& cb = static_cast<const b2CircleShape&>(b);
    return CirclePolygon(b2Mul(xfB, cb.m_p), cb.m_radius, static_cast<const b2PolygonShape&>(a),
                         xfA);
  }
  return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
}

}  // namespace shape_overlap
