/*
 * Sizes a simulated phone's notch and rounded corners from the shorter side of the screen, and
 * paints what they hide in black. ForScreen fills three pixel sizes; SafeAreaInsets derives its
 * margins from them and DrawMask its shapes, so they must be in the pixels of the device drawn on.
 * ParseSize stands apart and only reads text.
 */
#include "platform/PhoneShape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "render/RenderDevice.h"

namespace {
constexpr int kArcSteps = 12;
constexpr float kHalfPi = 1.57079633f;

// The part of a corner outside its quarter circle, as triangles from the corner point.
void FillCorner(RenderDevice& device, Vec2 corner, Vec2 centre, float startAngle, float radius) {
  const Color black{0.f, 0.f, 0.f, 1.f};
  for (int i = 0; i < kArcSteps; ++i) {
    const float a0 = startAngle + kHalfPi * static_cast<float>(i) / kArcSteps;
    const float a1 = startAngle + kHalfPi * static_cast<float>(i + 1) / kArcSteps;
    // The area outside the arc is not convex as a whole, so it goes to the convex fill as thin
    // triangles that share the corner point.
    const Vec2 tri[3] = {corner, centre + Vec2{std::cos(a0), std::sin(a0)} * radius,
                         centre + Vec2{std::cos(a1), std::sin(a1)} * radius};
    device.FillConvexPolygon(tri, 3, black);
  }
}
}  // namespace

PhoneShape PhoneShape::ForScreen(Vec2 pixels) {
  // The floor of 1 keeps an empty or negative size from giving negative shapes. For 2400 by 1080
  // the results are 81, 81 and 259 (259.2 rounded).
  const float shortSide = std::max(1.f, std::min(pixels.x, pixels.y));
  PhoneShape shape;
  shape.cornerRadius = std::round(shortSide * 0.075f);
  shape.notchDepth = std::round(shortSide * 0.075f);
  shape.notchLength = std::round(shortSide * 0.24f);
  return shape;
}

Screen::Insets PhoneShape::SafeAreaInsets() const {
  Screen::Insets insets;
  // With a radius and notch depth of 81 the insets are 81 + 20 = 101 on the left, 41 on the right
  // and 24 at the bottom.
  insets.left = notchDepth + std::round(cornerRadius * 0.25f);
  insets.right = std::round(cornerRadius * 0.5f);
  insets.bottom = std::round(cornerRadius * 0.3f);
  return insets;
}

void PhoneShape::DrawMask(RenderDevice& device) const {
  const Vec2 size = device.OutputSize();
  // Half of either side is the most a radius can be before neighbouring corner circles overlap.
  const float r = std::min({cornerRadius, size.x * 0.5f, size.y * 0.5f});
  if (r > 0.f) {
    // Device pixels, y down: angles run clockwise on the screen.
    FillCorner(device, {0.f, 0.f}, {r, r}, 2.f * kHalfPi, r);
    FillCorner(device, {size.x, 0.f}, {size.x - r, r}, 3.f * kHalfPi, r);
    FillCorner(device, {size.x, size.y}, {size.x - r, size.y - r}, 0.f, r);
    FillCorner(device, {0.f, size.y}, {r, size.y - r}, kHalfPi, r);
  }
  if (notchDepth <= 0.f || notchLength <= 0.f) return;
  // The notch: a bar from the edge ending in a half circle, the camera's lens a dim ring in it.
  const float half = notchLength * 0.5f;
  // The rounded part takes at most half the length. A notch 81 deep and 259 long gives half =
  // 129.5 and end = 81, so the bar has no width and the cap is a half ellipse.
  const float end = std::min(notchDepth, half);
  const float cy = size.y * 0.5f;
  const Color black{0.f, 0.f, 0.f, 1.f};
  device.FillRect({0.f, cy - half, notchDepth - end, notchLength}, black);
  std::vector<Vec2> cap;
  for (int i = 0; i <= 2 * kArcSteps; ++i) {
    const float a = -kHalfPi + 2.f * kHalfPi * static_cast<float>(i) / (2 * kArcSteps);
    cap.push_back({notchDepth - end + std::cos(a) * end, cy + std::sin(a) * half});
  }
  device.FillConvexPolygon(cap.data(), static_cast<int>(cap.size()), black);
  const float lens = end * 0.35f;
  std::vector<Vec2> ring;
  for (int i = 0; i < 4 * kArcSteps; ++i) {
    const float a = 4.f * kHalfPi * static_cast<float>(i) / (4 * kArcSteps);
    ring.push_back({notchDepth * 0.5f + std::cos(a) * lens, cy + std::sin(a) * lens});
  }
  device.FillConvexPolygon(ring.data(), static_cast<int>(ring.size()), {0.1f, 0.12f, 0.18f, 1.f});
}

std::optional<Vec2> PhoneShape::ParseSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  const char* begin = text.data();
  const auto a = std::from_chars(begin, begin + x, w);
  const auto b = std::from_chars(begin + x + 1, begin + text.size(), h);
  // Both numbers must use up their whole part of the text, so "2400x1080x1" and "2400x" are
  // refused. A minus sign parses and then fails the range test.
  if (a.ec != std::errc{} || a.ptr != begin + x || b.ec != std::errc{} ||
      b.ptr != begin + text.size()) {
    return std::nullopt;
  }
  if (w < 200 || h < 200 || w > 8192 || h > 8192 || w <= h) return std::nullopt;
  return Vec2{static_cast<float>(w), static_cast<float>(h)};
}
