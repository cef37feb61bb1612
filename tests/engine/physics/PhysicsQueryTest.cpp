#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestScene.h"

namespace {

using physics_test::PhysicsScene;
using Names = std::vector<std::string>;

constexpr int kBuildings = 8;
constexpr int kCrowd = 9;
constexpr int kBombs = 16;

enum class Query { CircleAll, BoxAll, CircleFirst, Line };

// Runs one query kind around the origin, reaching 2 units right of it, and names what it found.
Names RunQuery(PhysicsWorld2D& world, Query query, LayerMask mask) {
  switch (query) {
    case Query::CircleAll:
      return PhysicsScene::Names(world.OverlapCircleAll({0.f, 0.f}, 2.f, mask));
    case Query::BoxAll:
      return PhysicsScene::Names(world.OverlapBoxAll({0.f, 0.f}, {4.f, 4.f}, 0.f, mask));
    case Query::CircleFirst: {
      Collider2D* c = world.OverlapCircle({0.f, 0.f}, 2.f, mask);
      return c != nullptr ? Names{c->Object().Name()} : Names{};
    }
    case Query::Line: {
      const LinecastHit2D hit = world.Linecast({-5.f, 0.f}, {5.f, 0.f}, mask);
      return hit ? Names{hit.collider->Object().Name()} : Names{};
    }
  }
  return {};
}

TEST(PhysicsQuery, EveryQueryKindSeesOnlyTheLayersOfItsMask) {
  PhysicsScene s;
  // Created in this order; placed so that the line from the left meets them in the other order.
  s.Box("building", {1.5f, 0.f}, {1.f, 1.f}, kBuildings).SetTrigger(true);
  s.Circle("walker", {0.5f, 0.f}, 0.25f, kCrowd);
  s.Circle("bomb", {-0.5f, 0.f}, 0.2f, kBombs);

  struct Case {
    Query query;
    LayerMask mask;
    Names expected;
  };
  const std::vector<Case> cases = {
      {Query::CircleAll, LayerMask::Of({kBuildings}), {"building"}},
      {Query::CircleAll, LayerMask::Of({kCrowd, kBombs}), {"walker", "bomb"}},
      {Query::CircleAll, LayerMask::Everything(), {"building", "walker", "bomb"}},
      {Query::CircleAll, LayerMask::Nothing(), {}},
      {Query::CircleAll, LayerMask(256u), {"building"}},
      {Query::BoxAll, LayerMask::Of({kBombs}), {"bomb"}},
      {Query::BoxAll, LayerMask::Of({kBuildings, kCrowd}), {"building", "walker"}},
      {Query::BoxAll, LayerMask::Of({17, 19}), {}},
      {Query::CircleFirst, LayerMask::Everything(), {"building"}},
      {Query::CircleFirst, LayerMask::Of({kBombs}), {"bomb"}},
      {Query::CircleFirst, LayerMask::Of({kCrowd, kBombs}), {"walker"}},
      {Query::Line, LayerMask::Everything(), {"bomb"}},
      {Query::Line, LayerMask::Of({kBuildings}), {"building"}},
      {Query::Line, LayerMask::Of({kBuildings, kCrowd}), {"walker"}},
      {Query::Line, LayerMask::Of({17}), {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(RunQuery(s.World(), cases[i].query, cases[i].mask), cases[i].expected)
        << "case " << i;
  }
}

TEST(PhysicsQuery, ShapesCountNotObjectPositionsNorBoundingBoxes) {
  PhysicsScene s;
  // Its position is 3 units away, outside the radius, but its left edge reaches to x = 1.
  s.Box("wide building", {3.f, 0.f}, {4.f, 2.f}, kBuildings);
  // Its bounding box reaches into the circle; the disc itself stays 0.06 outside.
  s.Circle("corner walker", {1.6f, 1.6f}, 1.f, kCrowd);
  // A box turned by 45 degrees: its bounding box covers (-2.3, 0.45), its outline does not.
  s.Box("turned obstacle", {-3.f, 0.f}, {1.f, 1.f}, 17).Object().GetTransform().SetRotation(45.f);
  s.World().SyncTransforms();

  EXPECT_EQ(PhysicsScene::Names(s.World().OverlapCircleAll({0.f, 0.f}, 1.2f)),
            (Names{"wide building"}));
  EXPECT_EQ(s.World().OverlapCircle({0.f, 0.f}, 1.2f, LayerMask::Of({kCrowd})), nullptr);
  EXPECT_EQ(s.World().OverlapPoint({-2.3f, 0.45f}), nullptr);
  EXPECT_NE(s.World().OverlapPoint({-2.3f, 0.f}), nullptr);

  // The spectacle's square of side 10 reaches 5 units each way, corners included.
  s.Circle("square corner", {4.9f, 4.9f}, 0.05f, kCrowd);
  s.Circle("beyond the side", {5.3f, 0.f}, 0.2f, kCrowd);
  EXPECT_EQ(PhysicsScene::Names(
                s.World().OverlapBoxAll({0.f, 0.f}, {10.f, 10.f}, 0.f, LayerMask::Of({kCrowd}))),
            (Names{"corner walker", "square corner"}));

  // A line that passes the walker's bounding-box corner misses the disc.
  EXPECT_FALSE(s.World().Linecast({0.f, 1.5f}, {1.5f, 0.f}, LayerMask::Of({kCrowd})));
}

TEST(PhysicsQuery, ResultsComeInCreationOrderWhateverTheDistance) {
  PhysicsScene s;
  CircleCollider2D& far = s.Circle("far", {1.8f, 0.f}, 0.3f, kBuildings);
  s.Circle("near", {0.1f, 0.f}, 0.3f, kBuildings);
  s.Circle("middle", {-1.f, 0.f}, 0.3f, kBuildings);

  EXPECT_EQ(PhysicsScene::Names(s.World().OverlapCircleAll({0.f, 0.f}, 2.f)),
            (Names{"far", "near", "middle"}));
  EXPECT_EQ(&s.World().OverlapCircle({0.f, 0.f}, 2.f)->Object(), &far.Object());

  // Leaving and coming back does not move a collider to the end.
  far.SetEnabled(false);
  EXPECT_EQ(s.World().OverlapCircle({0.f, 0.f}, 2.f)->Object().Name(), "near");
  far.SetEnabled(true);
  EXPECT_EQ(PhysicsScene::Names(s.World().OverlapBoxAll({0.f, 0.f}, {4.f, 4.f})),
            (Names{"far", "near", "middle"}));
}

TEST(PhysicsQuery, LinecastReportsTheNearestHitAndBreaksTiesByCreationOrder) {
  PhysicsScene s;
  s.Box("second wall", {7.f, 0.f}, {2.f, 2.f}, kBuildings);
  s.Box("first wall", {5.f, 0.f}, {2.f, 2.f}, kBuildings);
  s.Box("twin of the first wall", {5.f, 0.f}, {2.f, 2.f}, kBuildings);

  const LinecastHit2D hit = s.World().Linecast({0.f, 0.f}, {10.f, 0.f}, LayerMask::Of({8}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->Object().Name(), "first wall");
  EXPECT_NEAR(hit.point.x, 4.f, 1e-5f);
  EXPECT_NEAR(hit.fraction, 0.4f, 1e-6f);
  EXPECT_NEAR(hit.distance, 4.f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-6f);

  // Starting inside a collider meets it at once.
  const LinecastHit2D inside = s.World().Linecast({7.5f, 0.f}, {20.f, 0.f});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.collider->Object().Name(), "second wall");
  EXPECT_EQ(inside.fraction, 0.f);

  // A line that ends before the wall, and a line of no length in the open, meet nothing.
  EXPECT_FALSE(s.World().Linecast({0.f, 0.f}, {3.9f, 0.f}));
  EXPECT_FALSE(s.World().Linecast({1.f, 1.f}, {1.f, 1.f}));
}

TEST(PhysicsQuery, ColliderLeavesQueriesAtOnceWhenDestroyedDeactivatedOrDisabled) {
  PhysicsScene s;
  CircleCollider2D& bomb = s.Circle("bomb", {0.f, 0.f}, 0.2f, kBombs);
  CircleCollider2D& walker = s.Circle("walker", {0.5f, 0.f}, 0.2f, kCrowd);
  CircleCollider2D& guard = s.Circle("guard", {-0.5f, 0.f}, 0.2f, kCrowd);
  CircleCollider2D& firework = s.Circle("firework", {0.f, 0.5f}, 0.2f, kBombs);
  s.Step();

  const auto found = [&s] { return PhysicsScene::Names(s.World().OverlapCircleAll({}, 2.f)); };
  s.runtime.Destroy(bomb.Object());  // at once: gone now, although freed only at frame end
  EXPECT_EQ(found(), (Names{"walker", "guard", "firework"}));
  EXPECT_EQ(s.World().OverlapCircle({}, 2.f, LayerMask::Of({kBombs}))->Object().Name(), "firework");
  EXPECT_FALSE(s.World().Linecast({-0.1f, -1.f}, {-0.1f, 0.1f}, LayerMask::Of({kBombs})));

  walker.Object().SetActive(false);
  guard.SetEnabled(false);
  EXPECT_EQ(found(), (Names{"firework"}));

  // A delayed destruction keeps the collider until the delay is over.
  s.runtime.Destroy(firework.Object(), 0.1f);
  s.runtime.StepSeconds(0.08, Time::kFixedDeltaTime);
  EXPECT_EQ(found(), (Names{"firework"}));
  s.runtime.StepSeconds(0.04, Time::kFixedDeltaTime);
  EXPECT_EQ(found(), Names{});

  walker.Object().SetActive(true);
  guard.SetEnabled(true);
  EXPECT_EQ(found(), (Names{"walker", "guard"}));
}

TEST(PhysicsQuery, CollidersFollowTheirObjectsAtEachPhysicsStep) {
  PhysicsScene s;
  SceneObject& crowd = s.Object("crowd", {0.f, 0.f}, 0);
  SceneObject& walker = s.Object("walker", {0.f, 0.f}, kCrowd, &crowd);
  walker.Add<CircleCollider2D>(0.25f);
  CircleCollider2D& bomb = s.Circle("bomb", {10.f, 10.f}, 0.2f, kBombs);

  // Moved by the walker itself, then by its parent; queries see it where the last step put it.
  walker.GetTransform().SetPosition({5.f, 0.f});
  EXPECT_EQ(s.World().OverlapCircle({5.f, 0.f}, 0.5f), nullptr);
  s.Step();
  EXPECT_EQ(s.World().OverlapCircle({5.f, 0.f}, 0.5f)->Object().Name(), "walker");
  crowd.GetTransform().SetPosition({0.f, 3.f});
  s.Step();
  EXPECT_EQ(s.World().OverlapCircle({5.f, 0.f}, 0.5f), nullptr);
  EXPECT_EQ(s.World().OverlapCircle({5.f, 3.f}, 0.5f)->Object().Name(), "walker");

  // Catching up at once; a new layer, like a new place, counts from the next step.
  bomb.Object().GetTransform().SetPosition({-4.f, 0.f});
  s.World().SyncTransforms();
  EXPECT_EQ(s.World().OverlapCircle({-4.f, 0.f}, 0.5f)->Object().Name(), "bomb");
  bomb.Object().SetLayer(kBuildings);
  EXPECT_NE(s.World().OverlapCircle({-4.f, 0.f}, 0.5f, LayerMask::Of({kBombs})), nullptr);
  s.Step();
  EXPECT_EQ(s.World().OverlapCircle({-4.f, 0.f}, 0.5f, LayerMask::Of({kBombs})), nullptr);
  EXPECT_NE(s.World().OverlapCircle({-4.f, 0.f}, 0.5f, LayerMask::Of({kBuildings})), nullptr);

  // Scale grows the shape: a 1x1 box scaled by 3 reaches 1.5 from its centre.
  SceneObject& hall = s.Object("hall", {20.f, 0.f}, kBuildings);
  hall.Add<BoxCollider2D>(Vec2{1.f, 1.f});
  hall.GetTransform().SetLocalScale({3.f, 3.f});
  EXPECT_EQ(s.World().OverlapPoint({21.4f, 0.f}), nullptr);
  s.Step();
  EXPECT_NE(s.World().OverlapPoint({21.4f, 0.f}), nullptr);
}

TEST(PhysicsQuery, PolygonOutlinesAreExactIncludingConcaveOnes) {
  PhysicsScene s;
  // An L: the square (0,0)-(2,2) minus its top-right quarter, wound clockwise on purpose.
  SceneObject& l = s.Object("ell", {0.f, 0.f}, kBuildings);
  PolygonCollider2D& ell = l.Add<PolygonCollider2D>(
      std::vector<Vec2>{{0.f, 0.f}, {0.f, 2.f}, {1.f, 2.f}, {1.f, 1.f}, {2.f, 1.f}, {2.f, 0.f}});
  EXPECT_GT(ell.PieceCount(), 1u);
  EXPECT_EQ(s.World().OverlapPoint({1.5f, 1.5f}), nullptr);  // in the notch
  EXPECT_EQ(s.World().OverlapCircle({1.6f, 1.6f}, 0.5f), nullptr);
  EXPECT_NE(s.World().OverlapPoint({1.5f, 0.5f}), nullptr);
  EXPECT_NE(s.World().OverlapPoint({0.5f, 1.5f}), nullptr);
  // Several pieces, one result.
  EXPECT_EQ(s.World().OverlapCircleAll({0.5f, 0.5f}, 2.f).size(), 1u);

  // An outline of ten corners (more than one convex piece can hold) and one with no area.
  std::vector<Vec2> round;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * 2.f * math::kPi / 10.f;
    round.push_back({10.f + std::cos(a), std::sin(a)});
  }
  s.Object("round", {0.f, 0.f}, kBuildings).Add<PolygonCollider2D>(round);
  EXPECT_NE(s.World().OverlapPoint({10.9f, 0.f}), nullptr);
  EXPECT_NE(s.World().OverlapPoint({9.1f, 0.f}), nullptr);
  SceneObject& flat = s.Object("flat", {20.f, 0.f}, kBuildings);
  flat.Add<PolygonCollider2D>(std::vector<Vec2>{{0.f, 0.f}, {1.f, 0.f}, {2.f, 0.f}});
  EXPECT_EQ(s.World().OverlapCircle({20.f, 0.f}, 3.f), nullptr);
}

TEST(PhysicsQuery, BadQueryInputFindsNothing) {
  PhysicsScene s;
  s.Circle("walker", {0.f, 0.f}, 0.5f, kCrowd);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(s.World().OverlapCircleAll({0.f, 0.f}, -1.f).empty());
  EXPECT_TRUE(s.World().OverlapCircleAll({nan, 0.f}, 1.f).empty());
  EXPECT_TRUE(s.World().OverlapBoxAll({0.f, 0.f}, {-1.f, 1.f}).empty());
  EXPECT_EQ(s.World().OverlapCircle({0.f, 0.f}, nan), nullptr);
  EXPECT_FALSE(s.World().Linecast({0.f, nan}, {1.f, 1.f}));
  // A box of no width is still a line that finds what it crosses.
  EXPECT_EQ(s.World().OverlapBoxAll({0.f, 0.f}, {0.f, 4.f}).size(), 1u);
}

}  // namespace
