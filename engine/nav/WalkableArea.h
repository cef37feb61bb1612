#pragma once

#include <cstdint>
#include <vector>

#include "core/Math.h"

// A rectangle walkers go around: a building's footprint or another blocking shape of the level.
struct NavObstacle {
  Rect rect;
  // Who the rectangle belongs to (a building's instance identifier, say); 0 for plain blockers.
  // Walkers sent to a point inside a footprint with an id count as bound for that owner.
  std::uint32_t id = 0;
};

struct WalkableAreaDef {
  Rect map;
  std::vector<NavObstacle> obstacles;
  // Side of the grid cells that navigation fields are computed on. 0.5 measured as good as 0.25
  // for walking while costing a quarter of the time and memory per field (docs/nav.md).
  float cellSize = 0.5f;
  // How far walkers' centres stay from footprints and from the map's edge. Kept below the
  // walkers' collider radius on purpose: a walker standing at a footprint's edge overlaps the
  // footprint, so the building's trigger area is entered.
  float clearance = 0.1f;
};

// Where walkers may stand: the map's rectangle minus every obstacle grown by the clearance. Built
// once per level and never changed; safe to read from several threads at once.
//
// The exact shape answers point questions (IsWalkable, NearestWalkable, Confine); a grid of
// cells, walkable when their centre is, carries the navigation fields.
class WalkableArea {
 public:
  // Throws std::invalid_argument, naming the fault, for a map without area, a cell size or
  // clearance that is not a positive (or, for the clearance, non-negative) finite number, or a
  // grid too large to keep. Obstacles with negative sizes are normalised; parts outside the map
  // are ignored.
  explicit WalkableArea(const WalkableAreaDef& def);

  [[nodiscard]] const Rect& Map() const { return map_; }
  [[nodiscard]] float Clearance() const { return clearance_; }
  [[nodiscard]] const std::vector<NavObstacle>& Obstacles() const { return obstacles_; }

  // Inside the map shrunk by the clearance and outside every grown obstacle. The edges of an
  // obstacle are not walkable, so the joint between two buildings that touch is no path; the
  // points NearestWalkable and Confine return lie a millimetre outside the edge.
  [[nodiscard]] bool IsWalkable(Vec2 p) const;

  // The walkable point closest to `p`: `p` itself when walkable. A point inside a building lands
  // just outside the nearest edge of its grown footprint, which a walker with a collider larger
  // than the clearance touches the footprint from. Exact for single or side-by-side obstacles;
  // inside a cluster of overlapping ones the answer may be a nearby cell centre instead. Returns
  // the point clamped to the map when nothing at all is walkable.
  [[nodiscard]] Vec2 NearestWalkable(Vec2 p) const;

  // Puts a point that has just stepped a little out of the walkable area back onto its edge
  // (the nearest face of the obstacle it entered, or the map's edge). Meant for walkers moving a
  // small step per frame; a lookup when no obstacle or map edge shares the point's cell.
  [[nodiscard]] Vec2 Confine(Vec2 p) const {
    const float u = (p.x - map_.x) * inverseCell_;
    const float v = (p.y - map_.y) * inverseCell_;
    if (u >= 0.f && v >= 0.f && u < static_cast<float>(columns_) && v < static_cast<float>(rows_)) {
      const int cell = static_cast<int>(v) * columns_ + static_cast<int>(u);
      if (open_[static_cast<std::size_t>(cell)] != 0) return p;
    }
    return ConfineNearObstacles(p);
  }

  // The first obstacle (in definition order) whose footprint contains `p`: its index in
  // Obstacles(), or -1; and its id, or 0.
  [[nodiscard]] int ObstacleAt(Vec2 p) const;
  [[nodiscard]] std::uint32_t ObstacleIdAt(Vec2 p) const;

  // No grown obstacle lies across the straight segment from `a` to `b`.
  [[nodiscard]] bool SegmentClear(Vec2 a, Vec2 b) const;

  // --- the grid
  [[nodiscard]] int Columns() const { return columns_; }
  [[nodiscard]] int Rows() const { return rows_; }
  [[nodiscard]] float CellSize() const { return cellSize_; }
  [[nodiscard]] Vec2 Origin() const { return map_.Min(); }
  [[nodiscard]] int CellCount() const { return columns_ * rows_; }
  [[nodiscard]] bool CellWalkable(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns_ && row < rows_ &&
           cells_[static_cast<std::size_t>(row * columns_ + column)] != 0;
  }
  [[nodiscard]] bool CellWalkable(int index) const {
    return cells_[static_cast<std::size_t>(index)] != 0;
  }
  // Whether walkers can step straight between the centres of a walkable cell and its right
  // (+x) or upper (+y) neighbour: false when an obstacle thinner than a cell lies between them.
  [[nodiscard]] bool LinkedRight(int index) const {
    return (links_[static_cast<std::size_t>(index)] & kLinkRight) != 0;
  }
  [[nodiscard]] bool LinkedUp(int index) const {
    return (links_[static_cast<std::size_t>(index)] & kLinkUp) != 0;
  }
  // Which of the eight neighbours of a cell a walker can step to straight: kWest ... kNorthWest.
  // A diagonal step needs all four links of its 2 x 2 block, so it cuts no obstacle's corner.
  enum NeighbourBit : std::uint8_t {
    kWest = 1,
    kEast = 2,
    kSouth = 4,
    kNorth = 8,
    kSouthWest = 16,
    kNorthEast = 32,
    kSouthEast = 64,
    kNorthWest = 128,
  };
  [[nodiscard]] std::uint8_t Neighbours(int index) const {
    return neighbours_[static_cast<std::size_t>(index)];
  }
  [[nodiscard]] Vec2 CellCenter(int column, int row) const {
    return {map_.x + (static_cast<float>(column) + 0.5f) * cellSize_,
            map_.y + (static_cast<float>(row) + 0.5f) * cellSize_};
  }
  // The cell holding `p`, clamped to the grid.
  [[nodiscard]] int CellColumn(float x) const;
  [[nodiscard]] int CellRow(float y) const;

 private:
  struct Box {
    float minX, minY, maxX, maxY;
    [[nodiscard]] bool Covers(Vec2 p) const {
      return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
  };

  static constexpr std::uint8_t kLinkRight = 1;
  static constexpr std::uint8_t kLinkUp = 2;

  [[nodiscard]] Vec2 ConfineNearObstacles(Vec2 p) const;
  [[nodiscard]] int BinOf(Vec2 p) const;
  [[nodiscard]] bool ShortSegmentClear(Vec2 a, Vec2 b) const;
  [[nodiscard]] const Box* BoxCovering(Vec2 p) const;
  [[nodiscard]] Vec2 ClampInner(Vec2 p) const;
  [[nodiscard]] Vec2 NearestWalkableCellCenter(Vec2 p) const;

  Rect map_;
  Box inner_{};  // the map shrunk by the clearance: where centres may be
  float clearance_ = 0.f;
  std::vector<NavObstacle> obstacles_;  // normalised footprints, definition order
  std::vector<Box> grown_;              // footprints grown by the clearance, same order

  // Coarse bins listing the grown obstacles that overlap them, so point questions look at the
  // one or two obstacles nearby instead of all of them.
  float binSize_ = 2.f;
  float inverseBin_ = 0.5f;
  int binColumns_ = 1;
  int binRows_ = 1;
  std::vector<int> binStart_;  // binColumns_ * binRows_ + 1 offsets into binItems_
  std::vector<int> binItems_;

  float cellSize_ = 0.5f;
  float inverseCell_ = 2.f;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> cells_;       // 1 = walkable
  std::vector<std::uint8_t> links_;       // kLinkRight | kLinkUp
  std::vector<std::uint8_t> neighbours_;  // NeighbourBit set
  // 1 where the whole cell is walkable: no grown obstacle touches it and it lies inside the
  // map's clearance, so any point in it is walkable as it is.
  std::vector<std::uint8_t> open_;
};
