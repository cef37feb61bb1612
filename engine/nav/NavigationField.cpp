#include "nav/NavigationField.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

// The downhill direction of that solution t, in the stencil's own axes: towards the neighbour
// along each axis, weighted by how much lower it lies (the characteristic the value came along).
Vec2 UpwindDirection(float t, float a, float b, float h) {
  const float ga = a == kUnreached ? 0.f : std::max(t - a, 0.f) / h;
  const float gb = b == kUnreached ? 0.f : std::max(t - b, 0.f) / h;
  return {ga, gb};
}

std::int8_t Quantise(float v) {
  const float scaled = std::clamp(v, -1.f, 1.f) * 127.f;
  return static_cast<std::int8_t>(scaled < 0.f ? scaled - 0.5f : scaled + 0.5f);
}

// The cells of the march's front by their tentative value, smallest first, ties broken by the
// lower cell: a binary heap holding each cell at most once, whose value only ever falls while it
// waits (Set moves it up). Its pops come in the same order as a queue of every (value, cell) pair
// ever offered would give them once the superseded pairs are skipped, without keeping those.
class MarchQueue {
 public:
  explicit MarchQueue(std::size_t cells) : place_(cells, kAbsent) { heap_.reserve(cells / 4); }

  [[nodiscard]] bool Empty() const { return heap_.empty(); }

  // Offers `cell` at `value` (not negative): queued, or moved up if already waiting at more.
  void Set(int cell, float value) {
    const std::uint64_t key =
        std::uint64_t{std::bit_cast<std::uint32_t>(value)} << 32 | static_cast<std::uint32_t>(cell);
    std::uint32_t at = place_[static_cast<std::size_t>(cell)];
    if (at == kAbsent) {
      at = static_cast<std::uint32_t>(heap_.size());
      heap_.push_back(key);
    }
    SiftUp(at, key);
  }

  int PopSmallest() {
    const std::uint64_t top = heap_.front();
    const std::uint64_t last = heap_.back();
    heap_.pop_back();
    place_[CellOf(top)] = kAbsent;
    if (!heap_.empty()) SiftDown(0, last);
    return static_cast<int>(CellOf(top));
  }

 private:
  static constexpr std::uint32_t kAbsent = 0xffffffffu;
  static std::size_t CellOf(std::uint64_t key) {
    return static_cast<std::size_t>(key & 0xffffffffu);
  }

  void Put(std::uint32_t at, std::uint64_t key) {
    heap_[at] = key;
    place_[CellOf(key)] = at;
  }
  void SiftUp(std::uint32_t at, std::uint64_t key) {
    while (at > 0) {
      const std::uint32_t parent = (at - 1) / 2;
      if (heap_[parent] <= key) break;
      Put(at, heap_[parent]);
      at = parent;
    }
    Put(at, key);
  }
  void SiftDown(std::uint32_t at, std::uint64_t key) {
    const auto size = static_cast<std::uint32_t>(heap_.size());
    for (;;) {
      std::uint32_t child = 2 * at + 1;
      if (child >= size) break;
      if (child + 1 < size && heap_[child + 1] < heap_[child]) ++child;
      if (key <= heap_[child]) break;
      Put(at, heap_[child]);
      at = child;
    }
    Put(at, key);
  }

  std::vector<std::uint64_t> heap_;
  std::vector<std::uint32_t> place_;  // where each cell waits in heap_, kAbsent if it does not
};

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
  // A cell's value once it is final, +infinity before: the march reads its neighbours' final
  // values eight times per cell, and one array answers both "final?" and "how far?" (only
  // finite values are ever queued, so a settled value is never +infinity).
  std::vector<float> settled(count, kUnreached);

  // The march's queue: each cell waiting for its final value once, ordered by (value, cell).
  MarchQueue queue(count);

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
      queue.Set(i, d);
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
    queue.Set(bestCell, best);
  }

  // A neighbour's value where it is final, +infinity otherwise or where the step is closed.
  const float* fin = settled.data();
  auto known = [fin](int cell, std::uint8_t open, std::uint8_t bit, int offset) {
    return (open & bit) != 0 ? fin[cell + offset] : kUnreached;
  };
  const float diagonal = h * std::sqrt(2.f);
  const int offsets[8] = {-1,           1,           -columns,     columns,
                          -columns - 1, columns + 1, -columns + 1, columns - 1};
  const std::uint8_t bits[8] = {WalkableArea::kWest,      WalkableArea::kEast,
                                WalkableArea::kSouth,     WalkableArea::kNorth,
                                WalkableArea::kSouthWest, WalkableArea::kNorthEast,
                                WalkableArea::kSouthEast, WalkableArea::kNorthWest};
  // The downhill direction that came with each cell's current value.
  std::vector<Vec2> downhill(count);
  while (!queue.Empty()) {
    const int cell = queue.PopSmallest();
    const float value = t[static_cast<std::size_t>(cell)];
    settled[static_cast<std::size_t>(cell)] = value;
    const std::uint8_t reachable = area.Neighbours(cell);
    for (int k = 0; k < 8; ++k) {
      if ((reachable & bits[k]) == 0) continue;
      const int n = cell + offsets[k];
      if (settled[static_cast<std::size_t>(n)] != kUnreached) continue;
      // Upwind values along the axes, and along the two diagonals (the same equation on a grid
      // turned by 45 degrees); the smaller solution is the better one.
      const std::uint8_t open = area.Neighbours(n);
      const float west = known(n, open, WalkableArea::kWest, -1);
      const float east = known(n, open, WalkableArea::kEast, 1);
      const float south = known(n, open, WalkableArea::kSouth, -columns);
      const float north = known(n, open, WalkableArea::kNorth, columns);
      const float a = std::min(west, east), b = std::min(south, north);
      float candidate = SolveEikonal(a, b, h);
      Vec2 way = UpwindDirection(candidate, a, b, h);
      way = {west <= east ? -way.x : way.x, south <= north ? -way.y : way.y};
      const float sw = known(n, open, WalkableArea::kSouthWest, -columns - 1);
      const float ne = known(n, open, WalkableArea::kNorthEast, columns + 1);
      const float se = known(n, open, WalkableArea::kSouthEast, -columns + 1);
      const float nw = known(n, open, WalkableArea::kNorthWest, columns - 1);
      const float da = std::min(sw, ne), db = std::min(se, nw);
      if (da != kUnreached || db != kUnreached) {
        const float turned = SolveEikonal(da, db, diagonal);
        if (turned < candidate) {
          candidate = turned;
          // Axes u = (1, 1) / sqrt 2 towards the north east, v = (1, -1) / sqrt 2 towards the
          // south east.
          const Vec2 g = UpwindDirection(turned, da, db, diagonal);
          const float gu = sw <= ne ? -g.x : g.x, gv = se <= nw ? g.y : -g.y;
          way = Vec2{gu + gv, gu - gv} * (1.f / std::sqrt(2.f));
        }
      }
      if (candidate < t[static_cast<std::size_t>(n)]) {
        t[static_cast<std::size_t>(n)] = candidate;
        downhill[static_cast<std::size_t>(n)] = way;
        queue.Set(n, candidate);
      }
    }
  }

  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      if (t[static_cast<std::size_t>(i)] == kUnreached) continue;
      const Vec2 down = downhill[static_cast<std::size_t>(i)].Normalized();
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
