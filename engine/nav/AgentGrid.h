#pragma once

#include <cstdint>
#include <vector>

#include "core/Math.h"

// A uniform grid over the map that sorts walkers by cell once per step: a counting sort, linear in
// the number of walkers, with no allocation once the arrays have grown. Walkers of the three
// cells side by side in a row are then contiguous in the sorted order, so a walker's neighbours
// are three runs of memory.
class AgentGrid {
 public:
  void Configure(const Rect& bounds, float cellSize);

  // Sorts walkers 0 .. count - 1 by cell; `positionOf(i)` gives walker i's position.
  template <class PositionOf>
  void Build(std::size_t count, PositionOf&& positionOf) {
    Clear(count);
    for (std::size_t i = 0; i < count; ++i) {
      const Vec2 p = positionOf(i);
      const auto cell = static_cast<std::uint32_t>(CellOf(p.x, p.y));
      cellOf_[i] = cell;
      ++cellStart_[cell + 1];
    }
    Scatter(count);
  }

  [[nodiscard]] int Columns() const { return columns_; }
  [[nodiscard]] int Rows() const { return rows_; }
  [[nodiscard]] int CellOf(float x, float y) const {
    const float u = (x - originX_) * inverseCell_;
    const float v = (y - originY_) * inverseCell_;
    const int c = u > 0.f ? std::min(static_cast<int>(u), columns_ - 1) : 0;
    const int r = v > 0.f ? std::min(static_cast<int>(v), rows_ - 1) : 0;
    return r * columns_ + c;
  }
  // Sorted positions [CellStart()[c], CellStart()[c + 1]) are the walkers of cell c.
  [[nodiscard]] const std::vector<std::uint32_t>& CellStart() const { return cellStart_; }
  // Sorted position -> walker index.
  [[nodiscard]] const std::vector<std::uint32_t>& Order() const { return order_; }
  // Walker index -> cell, as of the last Build.
  [[nodiscard]] const std::vector<std::uint32_t>& CellOfWalker() const { return cellOf_; }

 private:
  void Clear(std::size_t count);
  void Scatter(std::size_t count);

  float originX_ = 0.f;
  float originY_ = 0.f;
  float inverseCell_ = 1.f;
  int columns_ = 1;
  int rows_ = 1;
  std::vector<std::uint32_t> cellStart_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> cellOf_;
};
