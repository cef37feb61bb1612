/*
 * Converts between world units and output pixels with one scale taken from the view's height, so
 * both axes stretch alike and a wider output shows more of the world.
 */
#include "render/CameraView.h"

#include <algorithm>

float CameraView::PixelsPerUnit() const {
  // With the defaults, 720 / (2 * 5) gives 72 pixels per unit. A size of zero or less gives 0,
  // which PixelToWorld tests for before it divides.
  return orthographicSize > 0.f ? pixels.height / (2.f * orthographicSize) : 0.f;
}

Vec2 CameraView::WorldToPixel(Vec2 world) const {
  const Vec2 local = math::Rotate(world - center, -rotation) * PixelsPerUnit();
  return {pixels.x + pixels.width * 0.5f + local.x, pixels.y + pixels.height * 0.5f - local.y};
}

Vec2 CameraView::PixelToWorld(Vec2 pixel) const {
  const float ppu = PixelsPerUnit();
  if (ppu <= 0.f) return center;
  const Vec2 local{(pixel.x - pixels.x - pixels.width * 0.5f) / ppu,
                   (pixels.y + pixels.height * 0.5f - pixel.y) / ppu};
  return center + math::Rotate(local, rotation);
}

Rect CameraView::WorldBounds() const {
  const Vec2 corners[4] = {PixelToWorld({pixels.x, pixels.y}),
                           PixelToWorld({pixels.x + pixels.width, pixels.y}),
                           PixelToWorld({pixels.x, pixels.y + pixels.height}),
                           PixelToWorld({pixels.x + pixels.width, pixels.y + pixels.height})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
