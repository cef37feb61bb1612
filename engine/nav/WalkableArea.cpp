/*
 * Answers where a walker may stand, how to bring a point back onto walkable ground and whether a
 * straight line is clear. The constructor checks the definition, grows every obstacle by the
 * clearance so that walkers can be treated as points, and sorts the grown boxes into coarse bins.
 * From these it derives the cell tables in a fixed order: walkable centres, fully open cells,
 * links between neighbours, then the eight neighbour bits. Point questions look only at the bin
 * around the point, while the wider searches go through all boxes or spread out over the cells.
 */
#include "nav/WalkableArea.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Grids beyond this would cost more memory per navigation field than a phone should spend.
constexpr long long kMaxCells = 4'000'000;

// How far outside an obstacle's edge the points put back onto the walkable area lie: far enough
// to stay outside in single precision on maps of several thousand units.
constexpr float kEdgeGap = 1e-3f;

bool Finite(float v) {
  return std::isfinite(v);
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

}  // namespace

WalkableArea::WalkableArea(const WalkableAreaDef& def)
    : map_(def.map), clearance_(def.clearance), cellSize_(def.cellSize) {
  // The finite checks are needed beside the sign checks, because a NaN compares false with
  // everything and would pass width <= 0.
  if (!Finite(map_.x) || !Finite(map_.y) || !Finite(map_.width) || !Finite(map_.height) ||
      map_.width <= 0.f || map_.height <= 0.f) {
    throw std::invalid_argument("walkable area: the map " + Describe(map_) +
                                " must have a positive, finite width and height");
  }
  if (!Finite(cellSize_) || cellSize_ <= 0.f) {
    throw std::invalid_argument("walkable area: the cell size must be a positive number, not " +
                                std::to_string(cellSize_));
  }
  if (!Finite(clearance_) || clearance_ < 0.f) {
    throw std::invalid_argument("walkable area: the clearance must be zero or positive, not " +
                                std::to_string(clearance_));
  }
  inner_ = {map_.x + clearance_, map_.y + clearance_, map_.x + map_.width - clearance_,
            map_.y + map_.height - clearance_};
  // Equality is allowed: a clearance of 5 on a map 10 wide leaves a single line to walk on.
  if (inner_.minX > inner_.maxX || inner_.minY > inner_.maxY) {
    throw std::invalid_argument("walkable area: a clearance of " + std::to_string(clearance_) +
                                " leaves nothing of the map " + Describe(map_));
  }
  // Rounding up lets the last column and row stick out past the map: a width of 10 with cells of 3
  // gives 4 columns covering 12. The product is compared in 64 bits before the counts are narrowed
  // to int.
  const long long columns = static_cast<long long>(std::ceil(map_.width / cellSize_));
  const long long rows = static_cast<long long>(std::ceil(map_.height / cellSize_));
  if (columns * rows > kMaxCells) {
    throw std::invalid_argument("walkable area: a cell size of " + std::to_string(cellSize_) +
                                " makes " + std::to_string(columns * rows) + " cells for the map " +
                                Describe(map_) + "; at most " + std::to_string(kMaxCells) +
                                " are allowed");
  }
  columns_ = static_cast<int>(columns);
  rows_ = static_cast<int>(rows);

  obstacles_.reserve(def.obstacles.size());
  grown_.reserve(def.obstacles.size());
  for (std::size_t i = 0; i < def.obstacles.size(); ++i) {
    NavObstacle o = def.obstacles[i];
    if (!Finite(o.rect.x) || !Finite(o.rect.y) || !Finite(o.rect.width) || !Finite(o.rect.height)) {
      throw std::invalid_argument("walkable area: obstacle " + std::to_string(i) + " " +
                                  Describe(o.rect) + " has a coordinate that is not a number");
    }
    // A negative size means the rectangle was given from its far edge. x = 5 with width -3 becomes
    // x = 2 with width 3, so that min never exceeds max in the grown box below.
    if (o.rect.width < 0.f) {
      o.rect.x += o.rect.width;
      o.rect.width = -o.rect.width;
    }
    if (o.rect.height < 0.f) {
      o.rect.y += o.rect.height;
      o.rect.height = -o.rect.height;
    }
    obstacles_.push_back(o);
    grown_.push_back({o.rect.x - clearance_, o.rect.y - clearance_,
                      o.rect.x + o.rect.width + clearance_, o.rect.y + o.rect.height + clearance_});
  }

  binSize_ = std::max(binSize_, cellSize_);  // a cell-to-cell step then spans at most two bins
  inverseBin_ = 1.f / binSize_;
  inverseCell_ = 1.f / cellSize_;
  binColumns_ = std::max(1, static_cast<int>(std::ceil(map_.width / binSize_)));
  binRows_ = std::max(1, static_cast<int>(std::ceil(map_.height / binSize_)));
  // The bins' lists lie back to back in binItems_, and bin k owns the range from binStart_[k] up
  // to binStart_[k + 1]. The extra last entry closes the range of the last bin.
  binStart_.assign(static_cast<std::size_t>(binColumns_ * binRows_) + 1, 0);
  auto forEachBin = [&](const Box& b, auto&& visit) {
    if (b.maxX < map_.x || b.maxY < map_.y || b.minX > map_.x + map_.width ||
        b.minY > map_.y + map_.height) {
      return;  // wholly outside the map: never reached by a point question
    }
    // A box may overlap the map and still stick out of it, so its bin range is clamped to the
    // grid.
    const int c0 = std::clamp(static_cast<int>((b.minX - map_.x) / binSize_), 0, binColumns_ - 1);
    const int c1 = std::clamp(static_cast<int>((b.maxX - map_.x) / binSize_), 0, binColumns_ - 1);
    const int r0 = std::clamp(static_cast<int>((b.minY - map_.y) / binSize_), 0, binRows_ - 1);
    const int r1 = std::clamp(static_cast<int>((b.maxY - map_.y) / binSize_), 0, binRows_ - 1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) visit(r * binColumns_ + c);
    }
  };
  // Each count is stored one place late so that the running sum turns counts into starts: bins
  // holding 2, 0 and 1 boxes give 0, 2, 2, 3, where the empty middle bin starts and ends at 2.
  for (const Box& b : grown_) forEachBin(b, [&](int bin) { ++binStart_[bin + 1]; });
  for (std::size_t i = 1; i < binStart_.size(); ++i) binStart_[i] += binStart_[i - 1];
  binItems_.resize(static_cast<std::size_t>(binStart_.back()));
  // A separate write position per bin, so binStart_ stays intact while the lists fill. Both passes
  // must visit the same bins, or a list would run into the next one.
  std::vector<int> fill(binStart_.begin(), binStart_.end() - 1);
  for (std::size_t i = 0; i < grown_.size(); ++i) {
    forEachBin(grown_[i], [&](int bin) { binItems_[fill[bin]++] = static_cast<int>(i); });
  }

  cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      // IsWalkable reads the bins, so they have to be complete by now. Only the centre is tested;
      // an obstacle may still cover part of a walkable cell.
      cells_[static_cast<std::size_t>(r * columns_ + c)] = IsWalkable(CellCenter(c, r)) ? 1 : 0;
    }
  }
  open_.assign(cells_.size(), 0);
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      const Box cell{map_.x + static_cast<float>(c) * cellSize_,
                     map_.y + static_cast<float>(r) * cellSize_,
                     map_.x + static_cast<float>(c + 1) * cellSize_,
                     map_.y + static_cast<float>(r + 1) * cellSize_};
      // A margin of a few float steps keeps rounding at the cell's border from mattering.
      const float m = 1e-3f;
      // Stricter than the centre test above: the whole cell, widened by the margin, must lie
      // inside the inner map and touch no grown box.
      bool open = cell.minX - m >= inner_.minX && cell.maxX + m <= inner_.maxX &&
                  cell.minY - m >= inner_.minY && cell.maxY + m <= inner_.maxY;
      // A cell is no larger than a bin, so the bins of its corners list every box near it.
      for (const Vec2 corner : {Vec2{cell.minX, cell.minY}, Vec2{cell.maxX, cell.minY},
                                Vec2{cell.minX, cell.maxY}, Vec2{cell.maxX, cell.maxY}}) {
        const int bin = BinOf(corner);
        for (int k = binStart_[bin]; open && k < binStart_[bin + 1]; ++k) {
          const Box& b = grown_[static_cast<std::size_t>(binItems_[k])];
          open = b.maxX < cell.minX - m || b.minX > cell.maxX + m || b.maxY < cell.minY - m ||
                 b.minY > cell.maxY + m;
        }
      }
      open_[static_cast<std::size_t>(r * columns_ + c)] = open ? 1 : 0;
    }
  }
  links_.assign(cells_.size(), 0);
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      const int i = r * columns_ + c;
      if (!CellWalkable(i)) continue;
      // Each cell stores only its links to the right and upwards; the other two directions are
      // read from the neighbour's entry. Two walkable centres are not enough for a link, since a
      // thin obstacle can stand between them.
      std::uint8_t links = 0;
      if (CellWalkable(c + 1, r) && ShortSegmentClear(CellCenter(c, r), CellCenter(c + 1, r))) {
        links |= kLinkRight;
      }
      if (CellWalkable(c, r + 1) && ShortSegmentClear(CellCenter(c, r), CellCenter(c, r + 1))) {
        links |= kLinkUp;
      }
      links_[static_cast<std::size_t>(i)] = links;
    }
  }
  neighbours_.assign(cells_.size(), 0);
  auto blockOpen = [&](int c, int r) {  // the 2 x 2 block with lower left cell (c, r)
    if (c < 0 || r < 0 || c + 1 >= columns_ || r + 1 >= rows_) return false;
    const int i = r * columns_ + c;
    // All four sides of the block must be linked before either of its diagonals opens, which keeps
    // a diagonal step from cutting an obstacle's corner.
    return LinkedRight(i) && LinkedUp(i) && LinkedRight(i + columns_) && LinkedUp(i + 1);
  };
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      const int i = r * columns_ + c;
      if (!CellWalkable(i)) continue;
      std::uint8_t bits = 0;
      // Without the column check, i - 1 in column 0 would be the last cell of the row below.
      if (c > 0 && LinkedRight(i - 1)) bits |= kWest;
      if (LinkedRight(i)) bits |= kEast;
      if (r > 0 && LinkedUp(i - columns_)) bits |= kSouth;
      if (LinkedUp(i)) bits |= kNorth;
      if (blockOpen(c - 1, r - 1)) bits |= kSouthWest;
      if (blockOpen(c, r)) bits |= kNorthEast;
      if (blockOpen(c, r - 1)) bits |= kSouthEast;
      if (blockOpen(c - 1, r)) bits |= kNorthWest;
      neighbours_[static_cast<std::size_t>(i)] = bits;
    }
  }
}

// Points off the map get the nearest border column. The negated comparison also sends NaN to
// column 0, before it could reach the cast to int.
int WalkableArea::CellColumn(float x) const {
  const float u = (x - map_.x) * inverseCell_;
  if (!(u > 0.f)) return 0;
  return std::min(static_cast<int>(u), columns_ - 1);
}

int WalkableArea::CellRow(float y) const {
  const float v = (y - map_.y) * inverseCell_;
  if (!(v > 0.f)) return 0;
  return std::min(static_cast<int>(v), rows_ - 1);
}

int WalkableArea::BinOf(Vec2 p) const {
  const float u = (p.x - map_.x) * inverseBin_;
  const float v = (p.y - map_.y) * inverseBin_;
  const int c = u > 0.f ? std::min(static_cast<int>(u), binColumns_ - 1) : 0;
  const int r = v > 0.f ? std::min(static_cast<int>(v), binRows_ - 1) : 0;
  return r * binColumns_ + c;
}

// Returns the first covering box in the point's bin, which need not be the only one, as a pointer
// into grown_. Boxes wholly outside the map are in no bin, so the answer holds for points on the
// map.
const WalkableArea::Box* WalkableArea::BoxCovering(Vec2 p) const {
  const int bin = BinOf(p);
  for (int k = binStart_[bin]; k < binStart_[bin + 1]; ++k) {
    const Box& b = grown_[static_cast<std::size_t>(binItems_[k])];
    if (b.Covers(p)) return &b;
  }
  return nullptr;
}

Vec2 WalkableArea::ClampInner(Vec2 p) const {
  return {std::clamp(p.x, inner_.minX, inner_.maxX), std::clamp(p.y, inner_.minY, inner_.maxY)};
}

// A NaN coordinate fails the comparisons and is not walkable. The range test comes first, so the
// bin is searched only for points within the inner map.
bool WalkableArea::IsWalkable(Vec2 p) const {
  return p.x >= inner_.minX && p.x <= inner_.maxX && p.y >= inner_.minY && p.y <= inner_.maxY &&
         BoxCovering(p) == nullptr;
}

// A local repair for a point that has strayed: clamp it to the inner map, then try the four faces
// of the one box covering it. The search over all obstacles runs only if these exits are all
// blocked.
Vec2 WalkableArea::ConfineNearObstacles(Vec2 p) const {
  if (!(p.x == p.x) || !(p.y == p.y)) return NearestWalkable(map_.Center());  // NaN in: recover
  const Vec2 q = ClampInner(p);
  const Box* inside = BoxCovering(q);
  if (inside == nullptr) return q;
  // Out through the shallowest face that leads onto walkable ground.
  const Box& b = *inside;
  const Vec2 exits[4] = {{b.minX - kEdgeGap, q.y},
                         {b.maxX + kEdgeGap, q.y},
                         {q.x, b.minY - kEdgeGap},
                         {q.x, b.maxY + kEdgeGap}};
  // The order matches exits: left, right, lower, upper. In a box from (0, 0) to (10, 4) the point
  // (9, 2) has depths 9, 1, 2, 2, so it leaves on the right at x = 10.001. If that exit is not
  // walkable its depth becomes infinite and the lower face is next, as ties go to the earlier
  // entry.
  float depth[4] = {q.x - b.minX, b.maxX - q.x, q.y - b.minY, b.maxY - q.y};
  for (int tries = 0; tries < 4; ++tries) {
    const int f = static_cast<int>(std::min_element(depth, depth + 4) - depth);
    if (IsWalkable(exits[f])) return exits[f];
    depth[f] = std::numeric_limits<float>::infinity();
  }
  return NearestWalkable(q);
}

Vec2 WalkableArea::NearestWalkable(Vec2 p) const {
  if (!(p.x == p.x) || !(p.y == p.y)) p = map_.Center();
  const Vec2 q = ClampInner(p);
  if (BoxCovering(q) == nullptr) return q;

  // The nearest walkable point lies by a face of some grown obstacle: try the foot of the
  // perpendicular on every face and keep the closest that no other obstacle covers.
  float bestDistance = std::numeric_limits<float>::infinity();
  Vec2 best = q;
  // Every box is tried, not just the covering one, because where obstacles overlap the way out can
  // lie by the face of another.
  for (const Box& b : grown_) {
    const float cx = std::clamp(q.x, b.minX, b.maxX);
    const float cy = std::clamp(q.y, b.minY, b.maxY);
    const Vec2 feet[4] = {{b.minX - kEdgeGap, cy},
                          {b.maxX + kEdgeGap, cy},
                          {cx, b.minY - kEdgeGap},
                          {cx, b.maxY + kEdgeGap}};
    for (const Vec2& f : feet) {
      const float d = (f - q).LengthSquared();
      // The cheap distance test comes first, so walkability is checked only for points that would
      // improve the result.
      if (d < bestDistance && IsWalkable(f)) {
        bestDistance = d;
        best = f;
      }
    }
  }
  if (bestDistance < std::numeric_limits<float>::infinity()) return best;
  return NearestWalkableCellCenter(q);
}

// Searches square rings of cells around p's own cell. If no cell is walkable, p comes back clamped
// to the inner map, whether or not an obstacle covers it.
Vec2 WalkableArea::NearestWalkableCellCenter(Vec2 p) const {
  const int c0 = CellColumn(p.x);
  const int r0 = CellRow(p.y);
  float bestDistance = std::numeric_limits<float>::infinity();
  Vec2 best = ClampInner(p);
  const int maxRing = std::max(columns_, rows_);
  for (int ring = 0; ring <= maxRing; ++ring) {
    // Every cell of this ring is at least (ring - 1) cells from p.
    const float bound = static_cast<float>(ring - 1) * cellSize_;
    // The first hit is not always the closest. With cells of 1 and p just inside its cell's right
    // edge, a left diagonal neighbour is about 1.8 away but the cell two to the right only 1.5.
    // The search therefore goes on until the bound passes the best distance.
    if (bound > 0.f && bound * bound > bestDistance) break;
    for (int r = r0 - ring; r <= r0 + ring; ++r) {
      const bool edgeRow = r == r0 - ring || r == r0 + ring;
      // The top and bottom rows of a ring are walked cell by cell, the rows between only at their
      // two ends: ring 2 visits c0 - 2 and c0 + 2 there.
      for (int c = c0 - ring; c <= c0 + ring; c += edgeRow ? 1 : 2 * std::max(ring, 1)) {
        if (!CellWalkable(c, r)) continue;
        const Vec2 centre = CellCenter(c, r);
        const float d = (centre - p).LengthSquared();
        if (d < bestDistance) {
          bestDistance = d;
          best = centre;
        }
      }
    }
  }
  return best;
}

// Tests the obstacles as defined, without the clearance, so a point close beside a wall can be
// unwalkable and still give -1. Where obstacles overlap, the first in the definition wins.
int WalkableArea::ObstacleAt(Vec2 p) const {
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    if (obstacles_[i].rect.Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

std::uint32_t WalkableArea::ObstacleIdAt(Vec2 p) const {
  const int i = ObstacleAt(p);
  return i < 0 ? 0 : obstacles_[static_cast<std::size_t>(i)].id;
}

namespace {

// Liang-Barsky against a box shrunk a hair, so a segment running along an edge is clear.
template <class BoxT>
bool SegmentCrosses(const BoxT& box, Vec2 a, Vec2 b) {
  constexpr float kSlack = 1e-4f;
  const Vec2 d = b - a;
  float t0 = 0.f, t1 = 1.f;
  // The point a + t * d is within side i while p[i] * t <= q[i]. A negative p enters through that
  // side and raises t0, a positive one leaves and lowers t1; the box is hit if some t remains.
  // From (0, 1) to (4, 1) against x 1 to 2, y 0 to 2, t runs from about 0.25 to 0.5, a crossing.
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - (box.minX + kSlack), (box.maxX - kSlack) - a.x,
                      a.y - (box.minY + kSlack), (box.maxY - kSlack) - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so it is either beyond it for its whole length or
    // not limited by it. This also avoids dividing by zero.
    if (p[i] == 0.f) {
      if (q[i] < 0.f) return false;
    } else {
      const float t = q[i] / p[i];
      if (p[i] < 0.f) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
  }
  return true;
}

}  // namespace

// Takes segments of any length and direction, hence the pass over all boxes. Only obstacles count;
// the border of the map is not tested.
bool WalkableArea::SegmentClear(Vec2 a, Vec2 b) const {
  for (const Box& box : grown_) {
    if (SegmentCrosses(box, a, b)) return false;
  }
  return true;
}

// Callers must keep to short, axis-aligned segments, as a longer one could cross a box listed only
// in a bin between its ends. When both ends share a bin, its boxes are just tested twice.
bool WalkableArea::ShortSegmentClear(Vec2 a, Vec2 b) const {
  // An axis-aligned segment shorter than a bin lies in the bins of its two ends.
  for (const int bin : {BinOf(a), BinOf(b)}) {
    for (int k = binStart_[bin]; k < binStart_[bin + 1]; ++k) {
      if (SegmentCrosses(grown_[static_cast<std::size_t>(binItems_[k])], a, b)) return false;
    }
  }
  return true;
}
