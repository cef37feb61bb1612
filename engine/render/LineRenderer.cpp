/*
 * Keeps a list of points and draws it as separate straight segments, one device call each. Bounds
 * and drawing both read the points through WorldPoint, so the choice between world and object
 * space is made in one place.
 */
#include "render/LineRenderer.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "render/CameraView.h"

void LineRenderer::SetPositionCount(int count) {
  points.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec2 position) {
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  // Growing fills the skipped places with Vec2{}: setting index 3 on an empty list leaves four
  // points, and the line runs through all of them.
  if (i >= points.size()) points.resize(i + 1);
  points[i] = position;
}

Vec2 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return {};
  return points[static_cast<std::size_t>(index)];
}

Vec2 LineRenderer::WorldPoint(int index) const {
  const Vec2 p = GetPosition(index);
  return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

Rect LineRenderer::WorldBounds() const {
  if (points.empty()) return Rect::FromCenter(GetTransform().Position(), {});
  Vec2 lo = WorldPoint(0), hi = lo;
  for (int i = 1; i < PositionCount(); ++i) {
    const Vec2 p = WorldPoint(i);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const float pad = width * 0.5f;
  return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2.f * pad, hi.y - lo.y + 2.f * pad};
}

void LineRenderer::Draw(RenderDevice& device, const CameraView& view) {
  const int count = PositionCount();
  if (count < 2 || color.a <= 0.f) return;
  // A thin line seen from afar stays one pixel wide: 0.1 units at 72 pixels per unit is 7.2
  // pixels, but at 5 it would be 0.5.
  const float pixels = std::max(1.f, width * view.PixelsPerUnit());
  Vec2 previous = view.WorldToPixel(WorldPoint(0));
  const Vec2 first = previous;
  for (int i = 1; i < count; ++i) {
    const Vec2 next = view.WorldToPixel(WorldPoint(i));
    device.DrawLine(previous, next, pixels, color);
    previous = next;
  }
  // Two points already have their only segment, so closing needs a third.
  if (loop && count > 2) device.DrawLine(previous, first, pixels, color);
}
