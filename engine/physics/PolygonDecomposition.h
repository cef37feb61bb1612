#pragma once

#include <span>
#include <vector>

#include "core/Math.h"

// Splits a simple polygon (any winding, convex or not) into convex pieces of at most
// `maxVertices` corners, each counter-clockwise: a convex outline is cut into a fan of pieces, a
// concave one into triangles by ear clipping. Repeated and collinear corners are dropped first.
// A degenerate outline (fewer than three distinct corners, no area) gives no pieces; an outline
// whose edges cross gives the pieces that ear clipping could still find, and `crossing` is set.
struct PolygonDecomposition {
  std::vector<std::vector<Vec2>> pieces;
  bool crossing = false;

  static PolygonDecomposition Of(std::span<const Vec2> outline, int maxVertices);
};
