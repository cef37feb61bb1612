#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Math.h"

class WalkableArea;

// The walking distance from every cell of a walkable area to one goal, and the downhill
// direction in each cell: a walker anywhere in the level finds its way to the goal by following
// the direction, without a path of its own.
//
// Distances come from the fast marching method (a first-order solution of the eikonal equation)
// rather than a graph search, so that the directions follow straight lines at any angle instead
// of the eight compass directions of a grid. A field never changes after it is built and may be
// read from any thread.
class NavigationField {
 public:
  NavigationField() = default;

  // Builds the field of `goal`, a walkable point of `area` (see WalkableArea::NearestWalkable).
  // Costs under a millisecond on the 96 x 60 cells of the benchmark city (docs/nav.md).
  static NavigationField Build(const WalkableArea& area, Vec2 goal);

  [[nodiscard]] Vec2 Goal() const { return goal_; }

  // Unit vector towards the goal along the shortest walk, blended between the four cells around
  // `p`; (0, 0) where the goal cannot be reached or `p` lies on a ridge where two ways around an
  // obstacle are equally long (then DirectionOfNearestCell breaks the tie).
  [[nodiscard]] Vec2 Direction(Vec2 p) const {
    // Cell-centre coordinates, shifted by one so that truncation floors them for any point of
    // the map (walkers never leave it).
    const float u = std::clamp((p.x - origin_.x) * inverseCell_ + 0.5f, 1.f, maxU_);
    const float v = std::clamp((p.y - origin_.y) * inverseCell_ + 0.5f, 1.f, maxV_);
    const int iu = static_cast<int>(u), iv = static_cast<int>(v);
    const float tx = u - static_cast<float>(iu), ty = v - static_cast<float>(iv);
    const std::int8_t* a = &direction_[2 * static_cast<std::size_t>((iv - 1) * stride_ + iu - 1)];
    const std::int8_t* c = a + 2 * stride_;
    const float x0 = a[0] + (a[2] - a[0]) * tx, x1 = c[0] + (c[2] - c[0]) * tx;
    const float y0 = a[1] + (a[3] - a[1]) * tx, y1 = c[1] + (c[3] - c[1]) * tx;
    const float x = x0 + (x1 - x0) * ty, y = y0 + (y1 - y0) * ty;
    const float l2 = x * x + y * y;
    if (l2 < 1.f) return {};  // blended to (almost) nothing: a ridge, or no reachable cell
    const float inv = 1.f / std::sqrt(l2);
    return {x * inv, y * inv};
  }

  // Asks the memory system for the cells Direction(p) will read, ahead of the call.
  void Prefetch(Vec2 p) const {
    const float u = (p.x - origin_.x) * inverseCell_ + 0.5f;
    const float v = (p.y - origin_.y) * inverseCell_ + 0.5f;
    const int iu = static_cast<int>(std::clamp(u, 1.f, maxU_));
    const int iv = static_cast<int>(std::clamp(v, 1.f, maxV_));
    const std::int8_t* a = &direction_[2 * static_cast<std::size_t>((iv - 1) * stride_ + iu - 1)];
    __builtin_prefetch(a);
    __builtin_prefetch(a + 2 * stride_);
  }

  // The direction of the reachable cell with the shortest distance among the four around `p`.
  [[nodiscard]] Vec2 DirectionOfNearestCell(Vec2 p) const;

  // Walking distance from `p` to the goal, +infinity when the goal cannot be reached.
  [[nodiscard]] float Distance(Vec2 p) const;

  [[nodiscard]] std::size_t MemoryBytes() const {
    return distance_.capacity() * sizeof(float) + direction_.capacity();
  }

 private:
  [[nodiscard]] int CellIndexOf(Vec2 p) const;

  Vec2 goal_{};
  Vec2 origin_{};
  float cellSize_ = 1.f;
  float inverseCell_ = 1.f;
  int columns_ = 0;
  int rows_ = 0;
  // Directions live on a padded grid, one more column and row of unknown cells on the right and
  // top, so the 2 x 2 block Direction() blends always exists. These bound its coordinates.
  int stride_ = 1;  // columns_ + 1
  float maxU_ = 1.f;
  float maxV_ = 1.f;
  std::vector<float> distance_;  // per cell, +infinity where unreachable
  // Per cell of the padded grid, (x, y) scaled by 127; (0, 0) where unknown.
  std::vector<std::int8_t> direction_;
};
