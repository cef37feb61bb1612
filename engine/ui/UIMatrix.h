#pragma once

#include "core/Math.h"

// A 2D affine map from a UI element's local units to screen pixels (origin bottom-left, y up):
// x' = a x + c y + tx, y' = b x + d y + ty.
struct UIMatrix {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

  [[nodiscard]] constexpr Vec2 Apply(Vec2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  [[nodiscard]] constexpr Vec2 ApplyVector(Vec2 v) const {
    return {a * v.x + c * v.y, b * v.x + d * v.y};
  }
  [[nodiscard]] constexpr float Determinant() const { return a * d - b * c; }
  // The inverse map; nullopt-like identity when the map collapses (a scale of 0).
  [[nodiscard]] bool Invert(UIMatrix& out) const {
    const float det = Determinant();
    if (det > -1e-12f && det < 1e-12f) return false;
    const float inv = 1.f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
  // this * o: apply o first, then this.
  [[nodiscard]] constexpr UIMatrix operator*(const UIMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  [[nodiscard]] static UIMatrix Translation(Vec2 t) { return {1.f, 0.f, 0.f, 1.f, t.x, t.y}; }
  [[nodiscard]] static UIMatrix Scaling(Vec2 s) { return {s.x, 0.f, 0.f, s.y, 0.f, 0.f}; }
  // Translation, then rotation (degrees, counter-clockwise) and scale, like a Transform.
  [[nodiscard]] static UIMatrix FromTRS(Vec2 position, float degrees, Vec2 scale) {
    const float r = degrees * math::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
  }
  // Lengths of the mapped unit axes and the angle of the mapped x axis (degrees).
  [[nodiscard]] Vec2 AxisScale() const {
    return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)};
  }
  [[nodiscard]] float AngleDegrees() const { return std::atan2(b, a) * math::kRad2Deg; }
};
