/*
 * Defines the plain value types for positions, colours and rectangles, with the small arithmetic
 * they need. They own nothing and are passed and returned by value; apart from the compound
 * assignments, operations leave their operands alone and return a new value. Angles are given in
 * degrees and converted to radians just before the sine and cosine.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Small value types shared by every engine module. World units are metres of the city map;
// y points up in the world and down on the screen.
struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares components exactly, with no tolerance, so results of different calculations may
  // differ by rounding.
  constexpr bool operator==(const Vec2&) const = default;

  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; enough for comparing distances when the limit is squared too.
  [[nodiscard]] constexpr float LengthSquared() const { return x * x + y * y; }
  // A vector of length 1e-6 or less gives the zero vector instead of a division by almost nothing,
  // so callers can't count on a length of 1.
  [[nodiscard]] Vec2 Normalized() const {
    const float l = Length();
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // The factor is not clamped: from (0, 0) to (10, 0), 0.25 gives (2.5, 0) and 1.5 overshoots to
  // (15, 0).
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  constexpr bool operator==(const Vec3&) const = default;
};

// RGBA colour with components in [0, 1].
struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
  static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
  static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
  // Maps 0 to 0 and 255 to exactly 1; leaving out alpha gives an opaque colour.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

// Axis-aligned rectangle given by its minimum corner and size.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
  constexpr bool operator==(const Rect&) const = default;

  [[nodiscard]] constexpr Vec2 Min() const { return {x, y}; }
  [[nodiscard]] constexpr Vec2 Max() const { return {x + width, y + height}; }
  [[nodiscard]] constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // All four edges count as inside, so a point on the border shared by two touching rectangles is
  // in both. A negative width or height contains nothing.
  [[nodiscard]] constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  // Centre (10, 5) with size (4, 2) gives the minimum corner (8, 4).
  static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  }
};

namespace math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;
inline constexpr float Clamp01(float v) {
  return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
// Positive angles turn from the x axis towards the y axis: (1, 0) by 90 degrees becomes (0, 1)
// within rounding. That is counter-clockwise where y points up.
inline Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.f) return v;  // most objects are not turned: skip the sine and cosine
  const float r = degrees * kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace math
