#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nav/CrowdSystem.h"
#include "nav/WalkableArea.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kRadius = 0.2f;

float DistanceToRect(Vec2 p, const Rect& r) {
  const float dx = std::max({r.x - p.x, 0.f, p.x - r.Max().x});
  const float dy = std::max({r.y - p.y, 0.f, p.y - r.Max().y});
  return std::sqrt(dx * dx + dy * dy);
}

bool StrictlyInside(Vec2 p, const Rect& r) {
  return p.x > r.x && p.x < r.Max().x && p.y > r.y && p.y < r.Max().y;
}

// A 30 x 20 town: three buildings, the middle one standing between the other two.
struct Town {
  Rect west{3.f, 7.f, 4.f, 6.f};
  Rect middle{12.f, 4.f, 6.f, 12.f};
  Rect east{23.f, 7.f, 4.f, 6.f};
  WalkableArea area{Def()};

  WalkableAreaDef Def() const {
    WalkableAreaDef def;
    def.map = {0.f, 0.f, 30.f, 20.f};
    def.obstacles = {{west, 1}, {middle, 2}, {east, 3}};
    return def;
  }
  std::vector<Rect> Buildings() const { return {west, middle, east}; }
};

// Steps until every walker has arrived or `seconds` have passed; returns the time taken.
float WalkUntilArrived(
    CrowdSystem& crowd, const std::vector<AgentHandle>& walkers, float seconds,
    const std::function<void()>& afterEachStep = [] {}) {
  float t = 0.f;
  for (; t < seconds; t += kFrame) {
    bool all = true;
    for (const AgentHandle h : walkers) all = all && crowd.HasArrived(h);
    if (all) break;
    crowd.Step(kFrame);
    afterEachStep();
  }
  return t;
}

TEST(CrowdSystem, WalkersReachBuildingsAroundOtherBuildings) {
  Town town;
  CrowdSystem crowd(town.area);
  struct Trip {
    Vec2 from;
    Rect to;
  };
  const Trip trips[] = {
      {{1.f, 10.f}, town.east},      // the middle building is in the way
      {{28.5f, 10.f}, town.west},    // the other way round
      {{15.f, 18.5f}, town.middle},  // from the street above
  };
  std::vector<AgentHandle> walkers;
  for (const Trip& trip : trips) {
    const AgentHandle h = crowd.Add({trip.from, kRadius, 1.5f});
    crowd.SetDestination(h, trip.to.Center());
    walkers.push_back(h);
  }
  bool walkedThroughABuilding = false;
  WalkUntilArrived(crowd, walkers, 40.f, [&] {
    for (const AgentHandle h : walkers) {
      for (const Rect& b : town.Buildings()) {
        walkedThroughABuilding = walkedThroughABuilding || StrictlyInside(crowd.Position(h), b);
      }
    }
  });
  EXPECT_FALSE(walkedThroughABuilding);
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    EXPECT_TRUE(crowd.HasArrived(walkers[i])) << "walker " << i;
    // At the building's edge, touching its footprint with its collider.
    EXPECT_LT(DistanceToRect(crowd.Position(walkers[i]), trips[i].to), kRadius) << "walker " << i;
  }
}

TEST(CrowdSystem, ADestinationInsideABuildingIsItsNearestEdgePoint) {
  Town town;
  CrowdSystem crowd(town.area);
  const AgentHandle h = crowd.Add({{20.f, 2.f}, kRadius, 1.5f});
  const Vec2 inside{15.f, 4.5f};  // nearest the building's bottom wall (y = 4)
  crowd.SetDestination(h, inside);
  const Vec2 goal = crowd.Goal(h);
  EXPECT_EQ(goal, town.area.NearestWalkable(inside));
  EXPECT_NEAR(goal.y, 4.f - town.area.Clearance(), 2e-3f);
  WalkUntilArrived(crowd, {h}, 20.f);
  ASSERT_TRUE(crowd.HasArrived(h));
  EXPECT_LT(Vec2::Distance(crowd.Position(h), goal), 0.5f);
  EXPECT_LT(DistanceToRect(crowd.Position(h), town.middle), kRadius);
}

TEST(CrowdSystem, HeadOnGroupsInANarrowStreetPassEachOtherWithoutPilingUp) {
  // Two rows of buildings leave a 2-unit street; five walkers start at each end, bound for the
  // other end. Walkers that did not step aside would push against each other here forever.
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 24.f, 10.f};
  def.obstacles = {{{2.f, 0.f, 20.f, 4.f}, 0}, {{2.f, 6.f, 20.f, 4.f}, 0}};
  const WalkableArea area(def);
  CrowdSystem crowd(area);
  std::vector<AgentHandle> walkers;
  for (int i = 0; i < 5; ++i) {
    const float y = 4.3f + 0.35f * static_cast<float>(i);
    const AgentHandle east =
        crowd.Add({{0.5f + 0.3f * static_cast<float>(i % 2), y}, kRadius, 1.5f});
    crowd.SetDestination(east, {23.f, 5.f});
    const AgentHandle west =
        crowd.Add({{23.5f - 0.3f * static_cast<float>(i % 2), y}, kRadius, 1.5f});
    crowd.SetDestination(west, {1.f, 5.f});
    walkers.push_back(east);
    walkers.push_back(west);
  }
  float closest = 1e9f;
  const float seconds = WalkUntilArrived(crowd, walkers, 60.f, [&] {
    for (std::size_t a = 0; a < walkers.size(); ++a) {
      for (std::size_t b = a + 1; b < walkers.size(); ++b) {
        closest = std::min(closest,
                           Vec2::Distance(crowd.Position(walkers[a]), crowd.Position(walkers[b])));
      }
    }
  });
  for (const AgentHandle h : walkers) EXPECT_TRUE(crowd.HasArrived(h));
  EXPECT_LT(seconds, 30.f);  // 22 units at 1.5 per second, with room to make way
  EXPECT_GE(closest, 1.5f * kRadius);
}

TEST(CrowdSystem, ACrowdBoundForOneBuildingGathersRoundItAndStaysOnTheStreet) {
  Town town;
  CrowdSystem crowd(town.area);
  std::vector<AgentHandle> walkers;
  for (int i = 0; i < 40; ++i) {
    const Vec2 from{1.f + 0.7f * static_cast<float>(i % 5), 1.f + 0.9f * static_cast<float>(i / 5)};
    const AgentHandle h = crowd.Add({from, kRadius, 1.2f + 0.02f * static_cast<float>(i)});
    crowd.SetDestination(h, town.east.Center());
    walkers.push_back(h);
  }
  bool leftTheStreet = false;
  WalkUntilArrived(crowd, walkers, 60.f, [&] {
    for (const AgentHandle h : walkers) {
      leftTheStreet = leftTheStreet || !town.area.IsWalkable(crowd.Position(h));
    }
  });
  EXPECT_FALSE(leftTheStreet);
  int byTouch = 0;
  for (const AgentHandle h : walkers) {
    EXPECT_TRUE(crowd.HasArrived(h));
    if (Vec2::Distance(crowd.Position(h), crowd.Goal(h)) > crowd.Settings().arrivalDistance) {
      ++byTouch;
    }
  }
  // Forty people cannot all stand on one spot: most arrive by joining those already there.
  EXPECT_GT(byTouch, 20);
}

TEST(CrowdSystem, ArrivedWalkersComeToAStandstill) {
  Town town;
  CrowdSystem crowd(town.area);
  const AgentHandle h = crowd.Add({{9.f, 18.f}, kRadius, 1.5f});
  crowd.SetDestination(h, {9.f, 16.f});
  WalkUntilArrived(crowd, {h}, 10.f);
  ASSERT_TRUE(crowd.HasArrived(h));
  for (int i = 0; i < 60; ++i) crowd.Step(kFrame);
  EXPECT_EQ(crowd.Velocity(h), Vec2{});
}

TEST(CrowdSystem, RemovingAWalkerLeavesTheOthersAndMakesItsHandleStale) {
  Town town;
  CrowdSystem crowd(town.area);
  const AgentHandle a = crowd.Add({{1.f, 1.f}, kRadius, 1.5f});
  const AgentHandle b = crowd.Add({{5.f, 2.f}, kRadius, 1.5f});
  const AgentHandle c = crowd.Add({{9.f, 3.f}, kRadius, 1.5f});
  crowd.SetDestination(c, town.east.Center());
  crowd.Remove(b);
  EXPECT_EQ(crowd.Count(), 2u);
  EXPECT_FALSE(crowd.IsValid(b));
  EXPECT_EQ(crowd.Position(a), (Vec2{1.f, 1.f}));
  EXPECT_EQ(crowd.Position(c), (Vec2{9.f, 3.f}));
  EXPECT_TRUE(crowd.HasDestination(c));

  // A stale handle reads as nothing and changes nothing, also once its slot is reused.
  crowd.SetDestination(b, town.west.Center());
  crowd.SetPosition(b, {3.f, 3.f});
  crowd.Remove(b);
  EXPECT_EQ(crowd.Count(), 2u);
  const AgentHandle d = crowd.Add({{2.f, 18.f}, kRadius, 1.5f});
  EXPECT_NE(d, b);
  EXPECT_FALSE(crowd.IsValid(b));
  EXPECT_EQ(crowd.Position(b), Vec2{});
  EXPECT_FALSE(crowd.HasDestination(d));
  EXPECT_EQ(crowd.Position(d), (Vec2{2.f, 18.f}));
  EXPECT_FALSE(crowd.IsValid(AgentHandle{}));

  for (int i = 0; i < 30; ++i) crowd.Step(kFrame);  // the survivors still walk
  EXPECT_GT(crowd.Position(c).x, 9.2f);
}

TEST(CrowdSystem, TeleportingPutsTheWalkerOnTheStreetAndItWalksOnToItsDestination) {
  Town town;
  CrowdSystem crowd(town.area);
  const AgentHandle h = crowd.Add({{1.f, 1.f}, kRadius, 1.5f});
  crowd.SetDestination(h, town.east.Center());
  for (int i = 0; i < 20; ++i) crowd.Step(kFrame);
  crowd.SetPosition(h, {13.f, 10.f});  // inside the middle building: lands on its west edge
  EXPECT_NEAR(crowd.Position(h).x, 12.f - town.area.Clearance(), 2e-3f);
  EXPECT_FLOAT_EQ(crowd.Position(h).y, 10.f);
  EXPECT_EQ(crowd.Velocity(h), Vec2{});
  EXPECT_FALSE(crowd.HasArrived(h));
  EXPECT_TRUE(crowd.HasDestination(h));
  WalkUntilArrived(crowd, {h}, 30.f);
  EXPECT_TRUE(crowd.HasArrived(h));
  EXPECT_LT(DistanceToRect(crowd.Position(h), town.east), kRadius);
}

TEST(CrowdSystem, NothingMovesWhileTheGameIsPaused) {
  Town town;
  CrowdSystem crowd(town.area);
  const AgentHandle h = crowd.Add({{1.f, 1.f}, kRadius, 1.5f});
  crowd.SetDestination(h, town.east.Center());
  for (int i = 0; i < 10; ++i) crowd.Step(kFrame);
  const Vec2 before = crowd.Position(h);
  const Vec2 velocity = crowd.Velocity(h);
  crowd.Step(0.f);
  crowd.Step(NAN);
  crowd.Step(-1.f);
  EXPECT_EQ(crowd.Position(h), before);
  EXPECT_EQ(crowd.Velocity(h), velocity);
}

TEST(CrowdSystem, ALongFrameIsWalkedInShortStepsAndNoFasterThanTheWalkersCan) {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 20.f, 10.f};
  def.obstacles = {{{10.f, 0.f, 0.2f, 8.f}, 0}};  // a thin wall with a gap at the top
  const WalkableArea area(def);
  CrowdSystem crowd(area);
  const AgentHandle h = crowd.Add({{9.5f, 2.f}, kRadius, 1.5f});
  crowd.SetDestination(h, {10.8f, 2.f});
  for (int i = 0; i < 3; ++i) crowd.Step(kFrame);  // until its field is in use
  Vec2 before = crowd.Position(h);
  for (int i = 0; i < 6; ++i) {
    crowd.Step(1.f);
    const Vec2 now = crowd.Position(h);
    EXPECT_LE(Vec2::Distance(before, now), 1.5f + 1e-3f);
    EXPECT_TRUE(area.IsWalkable(now));
    before = now;
  }
  // Six units up to the gap, over, and back down the far side: on the other side of the wall
  // but still high up, as it came round the wall's end and not through it.
  EXPECT_GT(crowd.Position(h).x, 10.2f);
  EXPECT_GT(crowd.Position(h).y, 4.5f);
  EXPECT_LT(crowd.Velocity(h).y, 0.f);
  for (int i = 0; i < 6 && !crowd.HasArrived(h); ++i) crowd.Step(1.f);
  EXPECT_TRUE(crowd.HasArrived(h));
}

TEST(CrowdSystem, FieldsBuiltOnTheWorkerWalkExactlyLikeFieldsBuiltAtOnce) {
  // When a new destination's field becomes usable must not depend on the worker's speed, or
  // the crowd would walk differently from run to run.
  Town town;
  CrowdSettings onWorker;
  CrowdSettings atOnce;
  atOnce.buildFieldsOnWorker = false;
  CrowdSystem a(town.area, onWorker), b(town.area, atOnce);
  std::vector<AgentHandle> ha, hb;
  for (int i = 0; i < 12; ++i) {
    const CrowdAgentDef def{
        {1.f + 2.f * static_cast<float>(i), 1.f + 1.4f * static_cast<float>(i % 4)},
        kRadius,
        1.3f + 0.05f * static_cast<float>(i)};
    ha.push_back(a.Add(def));
    hb.push_back(b.Add(def));
  }
  const std::vector<Rect> buildings = town.Buildings();
  for (int step = 0; step < 600; ++step) {
    if (step % 50 == 0) {
      for (std::size_t i = 0; i < ha.size(); ++i) {
        // New points each time, so fields are being built while the crowd walks.
        const Vec2 target = buildings[(i + static_cast<std::size_t>(step) / 50) % 3].Center() +
                            Vec2{0.f, 0.1f * static_cast<float>(step / 50)};
        a.SetDestination(ha[i], target);
        b.SetDestination(hb[i], target);
      }
    }
    a.Step(kFrame);
    b.Step(kFrame);
    for (std::size_t i = 0; i < ha.size(); ++i) {
      ASSERT_EQ(a.Position(ha[i]), b.Position(hb[i])) << "walker " << i << " at step " << step;
    }
  }
}

TEST(CrowdSystem, FieldsNobodyWalksTowardsAreDroppedBeyondTheLimit) {
  Town town;
  CrowdSettings settings;
  settings.maxIdleFields = 2;
  CrowdSystem crowd(town.area, settings);
  const AgentHandle h = crowd.Add({{1.f, 1.f}, kRadius, 1.5f});
  for (int i = 0; i < 6; ++i) {
    crowd.SetDestination(h, {2.f + 4.f * static_cast<float>(i), 18.f});
    crowd.Step(kFrame);
    crowd.Step(kFrame);
  }
  EXPECT_EQ(crowd.Fields().FieldCount(), 3);  // the one in use and the two latest idle ones
}

TEST(CrowdSystem, ANewDestinationsFieldServesFromTheSecondStepOnOrAtOnceWhenPrepared) {
  // Until its field is handed out, the walker heads straight for the goal and the distance
  // left is the straight one; the middle building makes the walk much longer than that.
  Town town;
  CrowdSystem crowd(town.area);
  const AgentHandle late = crowd.Add({{10.f, 10.f}, kRadius, 1.5f});
  const AgentHandle early = crowd.Add({{20.f, 10.f}, kRadius, 1.5f});
  crowd.SetDestination(late, town.east.Center());
  const float straight = Vec2::Distance(crowd.Position(late), crowd.Goal(late));
  EXPECT_FLOAT_EQ(crowd.RemainingDistance(late), straight);
  crowd.Step(kFrame);
  EXPECT_NEAR(crowd.RemainingDistance(late), straight, 0.1f);
  crowd.Step(kFrame);
  EXPECT_GT(crowd.RemainingDistance(late), straight + 4.f);

  crowd.PrepareDestination(town.west.Center());
  crowd.SetDestination(early, town.west.Center());
  EXPECT_GT(crowd.RemainingDistance(early),
            Vec2::Distance(crowd.Position(early), crowd.Goal(early)) + 4.f);
}

}  // namespace
