#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "nav/WalkableArea.h"

namespace {

// A 20 x 10 map with one building in the middle (8..12 x 3..7), clearance 0.1.
WalkableAreaDef OneBuilding() {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 20.f, 10.f};
  def.obstacles.push_back({{8.f, 3.f, 4.f, 4.f}, 42});
  def.clearance = 0.1f;
  return def;
}

TEST(WalkableArea, NearestWalkablePointOfPointsInsideOutsideAndOffTheMap) {
  const WalkableArea area(OneBuilding());
  struct Case {
    const char* what;
    Vec2 in;
    Vec2 expected;
  };
  const Case cases[] = {
      {"in the street: itself", {3.f, 4.f}, {3.f, 4.f}},
      {"inside, nearest the left wall", {8.5f, 5.2f}, {7.9f, 5.2f}},
      {"inside, nearest the top wall", {10.3f, 6.8f}, {10.3f, 7.1f}},
      {"the centre of a square building: the first nearest face", {10.f, 5.f}, {7.9f, 5.f}},
      {"within the clearance of the bottom wall", {9.f, 2.95f}, {9.f, 2.9f}},
      {"off the map: clamped inside the map's clearance", {-3.f, 12.f}, {0.1f, 9.9f}},
  };
  for (const Case& c : cases) {
    const Vec2 p = area.NearestWalkable(c.in);
    EXPECT_NEAR(p.x, c.expected.x, 2e-3f) << c.what;  // points off an edge lie a hair outside it
    EXPECT_NEAR(p.y, c.expected.y, 2e-3f) << c.what;
    EXPECT_TRUE(area.IsWalkable(p)) << c.what;
  }
}

TEST(WalkableArea, AWalkerAtTheEdgePointOfABuildingTouchesItsFootprint) {
  // The game relies on this: the building's trigger area (its footprint) is entered by a
  // walker whose collider is larger than the clearance.
  const WalkableArea area(OneBuilding());
  const Rect footprint{8.f, 3.f, 4.f, 4.f};
  const float colliderRadius = 0.2f;
  for (const Vec2 inside : {Vec2{10.f, 5.f}, Vec2{11.9f, 3.5f}, Vec2{9.f, 6.9f}}) {
    const Vec2 edge = area.NearestWalkable(inside);
    const float dx = std::max({footprint.x - edge.x, 0.f, edge.x - footprint.Max().x});
    const float dy = std::max({footprint.y - edge.y, 0.f, edge.y - footprint.Max().y});
    EXPECT_LT(std::sqrt(dx * dx + dy * dy), colliderRadius);
  }
}

TEST(WalkableArea, SideBySideBuildingsSendAPointInTheirJointToTheOpenSide) {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 20.f, 10.f};
  def.clearance = 0.f;
  def.obstacles.push_back({{4.f, 2.f, 4.f, 4.f}, 1});
  def.obstacles.push_back({{8.f, 2.f, 4.f, 4.f}, 2});  // shares the wall x = 8
  const WalkableArea area(def);
  EXPECT_FALSE(area.IsWalkable({8.f, 4.f}));  // the joint of the two is no street
  const Vec2 p = area.NearestWalkable({8.f, 5.5f});
  EXPECT_NEAR(p.x, 8.f, 2e-3f);
  EXPECT_NEAR(p.y, 6.f, 2e-3f);  // out through the top, not into the other building
  EXPECT_TRUE(area.IsWalkable(p));
  // A step into the joint comes out at the top too, not onto the joint.
  EXPECT_TRUE(area.IsWalkable(area.Confine({8.001f, 5.8f})));
  EXPECT_GT(area.Confine({8.001f, 5.8f}).y, 6.f);
  EXPECT_EQ(area.ObstacleIdAt({8.5f, 3.f}), 2u);
  EXPECT_EQ(area.ObstacleIdAt({1.f, 1.f}), 0u);
}

TEST(WalkableArea, ConfinePutsAStepIntoAWallBackOnItsFace) {
  const WalkableArea area(OneBuilding());
  const Vec2 stepped = area.Confine({8.02f, 4.f});  // just inside the grown left face (7.9)
  EXPECT_NEAR(stepped.x, 7.9f, 2e-3f);
  EXPECT_LT(stepped.x, 7.9f);
  EXPECT_FLOAT_EQ(stepped.y, 4.f);
  const Vec2 offMap = area.Confine({19.99f, -0.5f});
  EXPECT_FLOAT_EQ(offMap.x, 19.9f);
  EXPECT_FLOAT_EQ(offMap.y, 0.1f);
  const Vec2 free{3.f, 3.f};
  EXPECT_EQ(area.Confine(free), free);
}

TEST(WalkableArea, AWallThinnerThanACellStillCutsTheGrid) {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 10.f, 10.f};
  def.cellSize = 0.5f;
  def.clearance = 0.f;
  def.obstacles.push_back({{4.9f, 0.f, 0.2f, 8.f}, 0});  // between the centres 4.75 and 5.25
  const WalkableArea area(def);
  const int row = 2;
  const int left = 9;  // centre x = 4.75
  ASSERT_TRUE(area.CellWalkable(left, row));
  ASSERT_TRUE(area.CellWalkable(left + 1, row));
  EXPECT_FALSE(area.LinkedRight(row * area.Columns() + left));
  const int aboveWall = 17;  // centre y = 8.75: past the wall's end
  EXPECT_TRUE(area.LinkedRight(aboveWall * area.Columns() + left));
}

TEST(WalkableArea, RejectsUnusableDefinitionsWithAMessage) {
  struct Case {
    const char* what;
    WalkableAreaDef def;
    const char* mentions;
  };
  WalkableAreaDef empty;
  empty.map = {0.f, 0.f, 0.f, 10.f};
  WalkableAreaDef badCell = OneBuilding();
  badCell.cellSize = 0.f;
  WalkableAreaDef badClearance = OneBuilding();
  badClearance.clearance = -1.f;
  WalkableAreaDef tooWide = OneBuilding();
  tooWide.clearance = 6.f;
  WalkableAreaDef nanObstacle = OneBuilding();
  nanObstacle.obstacles.push_back({{NAN, 0.f, 1.f, 1.f}, 0});
  WalkableAreaDef tooFine = OneBuilding();
  tooFine.cellSize = 0.001f;
  const Case cases[] = {
      {"a map without area", empty, "width and height"},
      {"a zero cell size", badCell, "cell size"},
      {"a negative clearance", badClearance, "clearance"},
      {"a clearance wider than the map", tooWide, "leaves nothing"},
      {"an obstacle that is not a number", nanObstacle, "obstacle 1"},
      {"a grid too large to keep", tooFine, "cells"},
  };
  for (const Case& c : cases) {
    try {
      const WalkableArea area(c.def);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

TEST(WalkableArea, ObstaclesWithNegativeSizesAreNormalised) {
  WalkableAreaDef def = OneBuilding();
  def.obstacles = {{{12.f, 7.f, -4.f, -4.f}, 5}};  // the same building, given from its far corner
  const WalkableArea area(def);
  EXPECT_FALSE(area.IsWalkable({10.f, 5.f}));
  EXPECT_EQ(area.ObstacleIdAt({10.f, 5.f}), 5u);
}

}  // namespace
