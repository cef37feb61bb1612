#include "nav/AgentGrid.h"

#include <algorithm>
#include <cmath>

void AgentGrid::Configure(const Rect& bounds, float cellSize) {
  originX_ = bounds.x;
  originY_ = bounds.y;
  inverseCell_ = 1.f / cellSize;
  columns_ = std::max(1, static_cast<int>(std::ceil(bounds.width / cellSize)));
  rows_ = std::max(1, static_cast<int>(std::ceil(bounds.height / cellSize)));
  cellStart_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
}

void AgentGrid::Clear(std::size_t count) {
  std::fill(cellStart_.begin(), cellStart_.end(), 0u);
  cellOf_.resize(count);
  order_.resize(count);
}

void AgentGrid::Scatter(std::size_t count) {
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  // Scatter from the back with a running end per cell, so each cell keeps walkers in index
  // order (a stable sort: the same input gives the same order on every run). cellStart_[c + 1]
  // serves as cell c's cursor and ends up holding the start of cell c.
  for (std::size_t i = count; i-- > 0;) {
    order_[--cellStart_[cellOf_[i] + 1]] = static_cast<std::uint32_t>(i);
  }
  for (std::size_t c = 0; c + 1 < cellStart_.size(); ++c) cellStart_[c] = cellStart_[c + 1];
  cellStart_.back() = static_cast<std::uint32_t>(count);
}
