#include "nav/NavigationField.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "nav/WalkableArea.h"

namespace {

constexpr float kUnreached = std::numeric_limits<float>::infinity();

// The upwind solution of |grad T| = 1 at a cell from its smallest known neighbour along x (a)
// and along y (b), on a grid of spacing h.
float SolveEikonal(float a, float b, float h) {
  if (a > b) std::swap(a, b);
  if (b == kUnreached || b - a >= h) return a + h;
  const float diff = b - a;
  return 0.5f * (a + b + std::sqrt(2.f * h * h - diff * diff));
}

std::int8_t Quantise(float v) {
  const float scaled = std::clamp(v, -1.f, 1.f) * 127.f;
  return static_cast<std::int8_t>(scaled < 0.f ? scaled - 0.5f : scaled + 0.5f);
}

}  // namespace

NavigationField NavigationField::Build(const WalkableArea& area, Vec2 goal) {
  NavigationField f;
  f.goal_ = goal;
  f.origin_ = area.Origin();
  f.cellSize_ = area.CellSize();
  f.inverseCell_ = 1.f / f.cellSize_;
  f.columns_ = area.Columns();
  f.rows_ = area.Rows();
  f.stride_ = f.columns_ + 1;
  f.maxU_ = static_cast<float>(f.columns_);
  f.maxV_ = static_cast<float>(f.rows_);
  const int columns = f.columns_;
  const int rows = f.rows_;
  const std::size_t count = static_cast<std::size_t>(area.CellCount());
  const float h = f.cellSize_;
  f.distance_.assign(count, kUnreached);
  f.direction_.assign(
      2 * static_cast<std::size_t>(f.stride_) * static_cast<std::size_t>(f.rows_ + 1), 0);
  std::vector<float>& t = f.distance_;
  std::vector<std::uint8_t> frozen(count, 0);

  using Entry = std::pair<float, int>;
  std::vector<Entry> heap;
  heap.reserve(count / 4);
  auto push = [&](float value, int cell) {
    heap.emplace_back(value, cell);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  };

  // Seed the cells that see the goal with their exact distance, so the start of the march is
  // round rather than square.
  const int gc = area.CellColumn(goal.x);
  const int gr = area.CellRow(goal.y);
  std::vector<int> seeds;
  for (int r = gr - 2; r <= gr + 2; ++r) {
    for (int c = gc - 2; c <= gc + 2; ++c) {
      if (!area.CellWalkable(c, r)) continue;
      const Vec2 centre = area.CellCenter(c, r);
      const float d = Vec2::Distance(centre, goal);
      if (d > 2.f * h || !area.SegmentClear(goal, centre)) continue;
      const int i = r * columns + c;
      t[static_cast<std::size_t>(i)] = d;
      seeds.push_back(i);
      push(d, i);
    }
  }
  if (seeds.empty()) {
    // The goal sits in a gap narrower than a cell: start from the closest walkable cell.
    float best = kUnreached;
    int bestCell = -1;
    for (int i = 0; i < static_cast<int>(count); ++i) {
      if (!area.CellWalkable(i)) continue;
      const float d = Vec2::Distance(area.CellCenter(i % columns, i / columns), goal);
      if (d < best) {
        best = d;
        bestCell = i;
      }
    }
    if (bestCell < 0) return f;  // nothing is walkable
    t[static_cast<std::size_t>(bestCell)] = best;
    seeds.push_back(bestCell);
    push(best, bestCell);
  }

  auto known = [&](int cell) {
    return frozen[static_cast<std::size_t>(cell)] ? t[static_cast<std::size_t>(cell)] : kUnreached;
  };
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const auto [value, cell] = heap.back();
    heap.pop_back();
    if (frozen[static_cast<std::size_t>(cell)] || value > t[static_cast<std::size_t>(cell)]) {
      continue;  // a stale heap entry
    }
    frozen[static_cast<std::size_t>(cell)] = 1;
    const int c = cell % columns;
    const int r = cell / columns;
    const int neighbours[4] = {
        c > 0 && area.LinkedRight(cell - 1) ? cell - 1 : -1,
        c + 1 < columns && area.LinkedRight(cell) ? cell + 1 : -1,
        r > 0 && area.LinkedUp(cell - columns) ? cell - columns : -1,
        r + 1 < rows && area.LinkedUp(cell) ? cell + columns : -1,
    };
    for (const int n : neighbours) {
      if (n < 0 || frozen[static_cast<std::size_t>(n)]) continue;
      const int nc = n % columns;
      const int nr = n / columns;
      const float a = std::min(nc > 0 && area.LinkedRight(n - 1) ? known(n - 1) : kUnreached,
                               nc + 1 < columns && area.LinkedRight(n) ? known(n + 1) : kUnreached);
      const float b =
          std::min(nr > 0 && area.LinkedUp(n - columns) ? known(n - columns) : kUnreached,
                   nr + 1 < rows && area.LinkedUp(n) ? known(n + columns) : kUnreached);
      const float candidate = SolveEikonal(a, b, h);
      if (candidate < t[static_cast<std::size_t>(n)]) {
        t[static_cast<std::size_t>(n)] = candidate;
        push(candidate, n);
      }
    }
  }

  // Downhill directions: central differences where both neighbours along an axis are linked,
  // one-sided where only one is.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      const float here = t[static_cast<std::size_t>(i)];
      if (here == kUnreached) continue;
      auto slope = [&](bool hasLow, int low, bool hasHigh, int high) {
        const float tl = hasLow ? t[static_cast<std::size_t>(low)] : kUnreached;
        const float th = hasHigh ? t[static_cast<std::size_t>(high)] : kUnreached;
        if (tl != kUnreached && th != kUnreached) return (th - tl) / (2.f * h);
        if (tl != kUnreached) return std::max(0.f, here - tl) / h;
        if (th != kUnreached) return -std::max(0.f, here - th) / h;
        return 0.f;
      };
      const float gx = slope(c > 0 && area.LinkedRight(i - 1), i - 1,
                             c + 1 < columns && area.LinkedRight(i), i + 1);
      const float gy = slope(r > 0 && area.LinkedUp(i - columns), i - columns,
                             r + 1 < rows && area.LinkedUp(i), i + columns);
      const Vec2 down = Vec2{-gx, -gy}.Normalized();
      const std::size_t at = 2 * static_cast<std::size_t>(r * f.stride_ + c);
      f.direction_[at] = Quantise(down.x);
      f.direction_[at + 1] = Quantise(down.y);
    }
  }
  for (const int i : seeds) {
    const int c = i % columns, r = i / columns;
    const Vec2 towards = (goal - area.CellCenter(c, r)).Normalized();
    const std::size_t at = 2 * static_cast<std::size_t>(r * f.stride_ + c);
    f.direction_[at] = Quantise(towards.x);
    f.direction_[at + 1] = Quantise(towards.y);
  }
  return f;
}

int NavigationField::CellIndexOf(Vec2 p) const {
  const int c =
      std::clamp(static_cast<int>(std::floor((p.x - origin_.x) * inverseCell_)), 0, columns_ - 1);
  const int r =
      std::clamp(static_cast<int>(std::floor((p.y - origin_.y) * inverseCell_)), 0, rows_ - 1);
  return r * columns_ + c;
}

Vec2 NavigationField::DirectionOfNearestCell(Vec2 p) const {
  if (columns_ == 0) return {};
  const float u = (p.x - origin_.x) * inverseCell_ - 0.5f;
  const float v = (p.y - origin_.y) * inverseCell_ - 0.5f;
  const int c0 = static_cast<int>(std::floor(u));
  const int r0 = static_cast<int>(std::floor(v));
  float best = kUnreached;
  int bestCell = -1;
  for (int r = r0; r <= r0 + 1; ++r) {
    for (int c = c0; c <= c0 + 1; ++c) {
      if (c < 0 || r < 0 || c >= columns_ || r >= rows_) continue;
      const int i = r * columns_ + c;
      if (distance_[static_cast<std::size_t>(i)] < best) {
        best = distance_[static_cast<std::size_t>(i)];
        bestCell = i;
      }
    }
  }
  if (bestCell < 0) bestCell = CellIndexOf(p);
  const std::size_t at =
      2 * static_cast<std::size_t>((bestCell / columns_) * stride_ + bestCell % columns_);
  return Vec2{static_cast<float>(direction_[at]), static_cast<float>(direction_[at + 1])}
      .Normalized();
}

float NavigationField::Distance(Vec2 p) const {
  if (columns_ == 0) return kUnreached;
  const float u = (p.x - origin_.x) * inverseCell_ - 0.5f;
  const float v = (p.y - origin_.y) * inverseCell_ - 0.5f;
  const float fu = std::floor(u), fv = std::floor(v);
  const float tx = u - fu, ty = v - fv;
  const int c0 = static_cast<int>(fu), r0 = static_cast<int>(fv);
  float sum = 0.f, weight = 0.f;
  for (int dr = 0; dr <= 1; ++dr) {
    for (int dc = 0; dc <= 1; ++dc) {
      const int c = std::clamp(c0 + dc, 0, columns_ - 1);
      const int r = std::clamp(r0 + dr, 0, rows_ - 1);
      const float d = distance_[static_cast<std::size_t>(r * columns_ + c)];
      if (d == kUnreached) continue;
      const float w = (dc ? tx : 1.f - tx) * (dr ? ty : 1.f - ty);
      sum += w * d;
      weight += w;
    }
  }
  if (weight <= 1e-6f) return distance_[static_cast<std::size_t>(CellIndexOf(p))];
  return sum / weight;
}
