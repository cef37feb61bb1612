#pragma once

#include "core/Math.h"

// What one camera sees, frozen for a draw or a projection: an orthographic view of the world
// centred on `center`, turned by `rotation` degrees, `orthographicSize` world units from the
// centre to the top edge, mapped onto `pixels` of an output (the screen or a render texture).
//
// Pixels have their origin at the top-left corner with y down, like the pointer position and the
// render device; the world has y up.
struct CameraView {
  Vec2 center{};
  float rotation = 0.f;
  float orthographicSize = 5.f;
  Rect pixels{0.f, 0.f, 1280.f, 720.f};
  // The camera this is the view of (nullptr for a view made by hand): a sprite seen by several
  // cameras at once (the level, the minimap, a photo) remembers the size it has in each.
  const void* camera = nullptr;

  [[nodiscard]] float PixelsPerUnit() const;
  [[nodiscard]] Vec2 WorldToPixel(Vec2 world) const;
  [[nodiscard]] Vec2 PixelToWorld(Vec2 pixel) const;
  // The world rectangle that holds everything this view can show (the rotated view's bounds).
  [[nodiscard]] Rect WorldBounds() const;
  // A world-space angle (counter-clockwise, degrees) as the render device's clockwise angle.
  [[nodiscard]] float ScreenAngle(float worldDegrees) const { return rotation - worldDegrees; }
};
