#include <gtest/gtest.h>

#include <cmath>

#include "nav/NavigationField.h"
#include "nav/WalkableArea.h"

namespace {

float AngleBetween(Vec2 a, Vec2 b) {
  return std::acos(std::clamp(Vec2::Dot(a.Normalized(), b.Normalized()), -1.f, 1.f)) *
         math::kRad2Deg;
}

TEST(NavigationField, InTheOpenTheWayLeadsStraightAtTheGoalAtAnyAngle) {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 40.f, 40.f};
  const WalkableArea area(def);
  const Vec2 goal{20.f, 20.f};
  const NavigationField field = NavigationField::Build(area, goal);
  // Angles that a search over the eight grid neighbours would turn by up to 22.5 degrees.
  for (const float degrees : {0.f, 13.f, 22.5f, 37.f, 45.f, 71.f, 100.f, 160.f, 200.f, 289.f}) {
    const Vec2 from = goal + math::Rotate({12.f, 0.f}, degrees);
    EXPECT_LT(AngleBetween(field.Direction(from), goal - from), 5.f) << degrees << " degrees";
    EXPECT_NEAR(field.Distance(from), 12.f, 0.05f * 12.f) << degrees << " degrees";
  }
}

TEST(NavigationField, AroundAWallTheDistanceIsTheWalkRoundItsEnd) {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 30.f, 20.f};
  def.clearance = 0.f;
  def.obstacles.push_back({{14.f, 0.f, 2.f, 14.f}, 0});  // a wall from the bottom edge up to y 14
  const WalkableArea area(def);
  const Vec2 goal{25.f, 4.f};
  const NavigationField field = NavigationField::Build(area, goal);
  const Vec2 start{5.f, 4.f};
  // Over the top left corner (14, 14), along the top (16, 14), then down to the goal.
  const float walk = Vec2::Distance(start, {14.f, 14.f}) + 2.f + Vec2::Distance({16.f, 14.f}, goal);
  EXPECT_NEAR(field.Distance(start), walk, 0.05f * walk);
  // From the start the way leads up towards the corner, not at the goal through the wall.
  EXPECT_LT(AngleBetween(field.Direction(start), Vec2{14.f, 14.f} - start), 8.f);
}

TEST(NavigationField, ACutOffPartOfTheMapCannotReachTheGoal) {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 20.f, 10.f};
  def.clearance = 0.f;
  def.obstacles.push_back({{9.f, 0.f, 1.f, 10.f}, 0});  // splits the map in two
  const WalkableArea area(def);
  const NavigationField field = NavigationField::Build(area, {3.f, 5.f});
  EXPECT_TRUE(std::isinf(field.Distance({15.f, 5.f})));
  EXPECT_EQ(field.Direction({15.f, 5.f}), Vec2{});
  EXPECT_NEAR(field.Distance({7.f, 5.f}), 4.f, 0.2f);
}

TEST(NavigationField, BehindABuildingTheTieBetweenTwoWaysIsBroken) {
  // Straight behind a building the two ways round it are equally long, so the blended
  // direction vanishes; the nearest cell still names a way round.
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 30.f, 20.f};
  def.clearance = 0.f;
  def.obstacles.push_back({{12.f, 6.f, 6.f, 8.f}, 0});
  const WalkableArea area(def);
  const NavigationField field = NavigationField::Build(area, {25.f, 10.f});
  const Vec2 behind{11.f, 10.f};
  const Vec2 way = field.DirectionOfNearestCell(behind);
  EXPECT_GT(way.Length(), 0.9f);
  EXPECT_GT(std::fabs(way.y), 0.5f);  // up or down along the wall, not into it
}

}  // namespace
