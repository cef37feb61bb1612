/*
 * Steps a whole Runtime to check that an agent moves its scene object and is counted in the
 * navigation crowd. Each test has its own Runtime, so no area or crowd carries over.
 */
#include <gtest/gtest.h>

#include "core/Runtime.h"
#include "nav/NavigationSystem.h"
#include "nav/PathAgent.h"

namespace {

TEST(PathAgent, WalksItsObjectAroundABuildingToItsEdgeAndFollowsHandPlacement) {
  Runtime rt;
  WalkableAreaDef def;
  def.map = Rect{0.f, 0.f, 20.f, 10.f};
  def.obstacles.push_back({Rect{8.f, 2.f, 4.f, 6.f}, 7});  // a building between start and goal
  rt.GetOrAddSystem<NavigationSystem>().SetArea(def);

  SceneObject& walker = rt.CreateObject("Walker");
  walker.GetTransform().SetPosition({2.f, 5.f});
  auto& agent = walker.Add<PathAgent>(2.f);
  agent.SetDestination({10.f, 5.f});  // inside the building: reached at its edge
  rt.StepSeconds(12.0);
  const Vec2 p = walker.GetTransform().Position();
  EXPECT_TRUE(agent.HasArrived());
  // The destination is 2 units from the left and right faces but 3 from the others; 7.4 accepts a
  // stop up to 0.6 short of the left face at x = 8.
  EXPECT_GE(p.x, 7.4f);
  EXPECT_FALSE((Rect{8.f, 2.f, 4.f, 6.f}).Contains(p));  // never walked through it
  EXPECT_FLOAT_EQ(agent.Velocity().Length(), 0.f);

  walker.GetTransform().SetPosition({18.f, 1.f});
  rt.Step();
  // The tolerance leaves room for the walking done within this one step.
  EXPECT_NEAR(walker.GetTransform().Position().x, 18.f, 0.6f);
  EXPECT_GT(agent.Velocity().Length(), 0.f);  // walks back to its building
}

TEST(PathAgent, LeavesTheCrowdWhenItsObjectGoes) {
  Runtime rt;
  SceneObject& walker = rt.CreateObject("Walker");
  walker.Add<PathAgent>();
  rt.Step();
  EXPECT_EQ(rt.GetOrAddSystem<NavigationSystem>().Crowd().Count(), 1u);
  rt.Destroy(walker);
  rt.Step();
  EXPECT_EQ(rt.GetOrAddSystem<NavigationSystem>().Crowd().Count(), 0u);
}

}  // namespace
