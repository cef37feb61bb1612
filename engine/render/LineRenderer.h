#pragma once

#include <vector>

#include "render/Renderer.h"

// A polyline of `width` world units through `points`: world positions, or positions relative to
// the object (its position, rotation and scale) when `useWorldSpace` is false.
class LineRenderer final : public Renderer {
 public:
  std::vector<Vec2> points;
  bool useWorldSpace = true;
  bool loop = false;  // also joins the last point to the first
  float width = 0.1f;
  Color color = Color::White();

  [[nodiscard]] int PositionCount() const { return static_cast<int>(points.size()); }
  void SetPositionCount(int count);
  // Sets one point, growing the list when `index` is past its end.
  void SetPosition(int index, Vec2 position);
  [[nodiscard]] Vec2 GetPosition(int index) const;
  // A point in world units, whichever space the points are kept in.
  [[nodiscard]] Vec2 WorldPoint(int index) const;

  [[nodiscard]] Rect WorldBounds() const override;
  void Draw(RenderDevice& device, const CameraView& view) override;
};
