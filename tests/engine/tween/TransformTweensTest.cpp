/*
 * Plays tweens on a child object's transform in fixed frames and checks where they stand part way
 * and at the end. Each test sets a start pose, creates tweens through the static functions of
 * Tweens, steps the runtime and reads the transform back. Moves and turns are checked in both
 * world and local space, and shakes against their strength and their exact return. Shake
 * directions come from a shared random source, which some tests script in advance so that the path
 * is known.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Random.h"
#include "core/Runtime.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace {

constexpr double kFrame = 0.05;

// Members are initialised in the order they are declared, so the runtime must come first, then the
// parent, then its child, then the child's transform.
struct TransformTweens : testing::Test {
  Runtime rt;
  SceneObject& parent = rt.CreateObject("Canvas");
  SceneObject& object = rt.CreateObject("ThrowBomb", &parent);
  Transform& t = object.GetTransform();
  void Play(double seconds) { rt.StepSeconds(seconds, kFrame); }
  // The script is static and outlives the fixture; values left over from a failed test would
  // otherwise feed the next one.
  void TearDown() override { Random::ClearScript(); }
};

TEST_F(TransformTweens, MoveReachesAWorldPointUnderAMovedAndScaledParent) {
  parent.GetTransform().SetLocalPosition({100.f, 50.f});
  parent.GetTransform().SetLocalScale({2.f, 2.f});
  Tweens::Move(t, {120.f, 70.f}, 0.3f).SetEase(Ease::Linear);
  Play(0.15);
  // The child starts at the parent's origin, world x 100, so half way to 120 is 110.
  EXPECT_NEAR(t.Position().x, 110.f, 1e-3);
  Play(0.15);
  EXPECT_NEAR(t.Position().x, 120.f, 1e-3);
  EXPECT_NEAR(t.Position().y, 70.f, 1e-3);
  // The world target goes back through the parent: (120 - 100) / 2 = 10.
  EXPECT_NEAR(t.LocalPosition().x, 10.f, 1e-3);
}

TEST_F(TransformTweens, OneAxisTweensLeaveTheOtherAxisToWhoeverMovesIt) {
  Tweens::LocalMoveX(t, 10.f, 1.f);
  Tweens::LocalMoveY(t, -4.f, 0.5f).SetEase(Ease::Linear);
  Play(0.25);
  // Half of the y tween's 0.5 s has passed, so y is half way to -4. The x tween has the default
  // ease and is checked only at its end.
  EXPECT_NEAR(t.LocalPosition().y, -2.f, 1e-4);
  Play(0.5);
  EXPECT_EQ(t.LocalPosition().y, -4.f);
  Play(0.25);
  EXPECT_EQ(t.LocalPosition(), Vec2(10.f, -4.f));

  t.SetLocalPosition({0.f, 0.f});
  Tweens::MoveY(t, 8.f, 1.f).SetEase(Ease::Linear);
  Play(0.5);
  // Only x is replaced; y is written back as it stands, so the running tween is not disturbed. A
  // tween that wrote both axes would undo the 3.
  t.SetLocalPosition({3.f, t.LocalPosition().y});  // the game moves x meanwhile
  Play(0.5);
  EXPECT_EQ(t.Position(), Vec2(3.f, 8.f));
}

TEST_F(TransformTweens, SnappingWritesWholeUnits) {
  // The last argument turns snapping on. Unsnapped, the first frame would stand at (0.5, 0.15).
  Tweens::LocalMove(t, {10.f, 3.f}, 1.f, true).SetEase(Ease::Linear);
  for (int i = 0; i < 20; ++i) {
    rt.Step(kFrame);
    const Vec2 p = t.LocalPosition();
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
  }
  EXPECT_EQ(t.LocalPosition(), Vec2(10.f, 3.f));
}

TEST_F(TransformTweens, AFullTurnGoesBeyond360) {
  // Beyond360 takes the end angle as given; the default mode treats 0 to 360 as no turn at all, as
  // the table in the next test shows.
  Tweens::LocalRotate(t, 360.f, 0.6f, RotateMode::Beyond360).SetEase(Ease::Linear);
  Play(0.3);
  EXPECT_NEAR(t.LocalRotation(), 180.f, 1e-3);
  Play(0.3);
  EXPECT_EQ(t.LocalRotation(), 360.f);
}

TEST_F(TransformTweens, ShortestTurnTakesTheShorterWayRound) {
  struct Case {
    float start, end, halfWay, final;
  };
  // The end is the start plus the shorter difference, so it may leave 0..360: 350 to 10 is +20 and
  // ends at 370, 10 to 350 is -20 and ends at -10. From -90 to 630 is two full turns, so nothing
  // moves.
  const Case cases[] = {
      {350.f, 10.f, 360.f, 370.f},   {10.f, 350.f, 0.f, -10.f}, {-170.f, 0.f, -85.f, 0.f},
      {179.f, -179.f, 180.f, 181.f}, {0.f, 360.f, 0.f, 0.f},    {-90.f, 630.f, -90.f, -90.f},
  };
  for (const Case& c : cases) {
    t.SetLocalRotation(c.start);
    Tweens::LocalRotate(t, c.end, 1.f).SetEase(Ease::Linear);
    Play(0.5);
    EXPECT_NEAR(t.LocalRotation(), c.halfWay, 1e-3) << c.start << " to " << c.end;
    Play(0.5);
    EXPECT_NEAR(t.LocalRotation(), c.final, 1e-3) << c.start << " to " << c.end;
  }
}

TEST_F(TransformTweens, WorldRotationCountsTheParentsTurn) {
  parent.GetTransform().SetLocalRotation(90.f);
  Tweens::Rotate(t, 180.f, 0.5f);
  Play(0.5);
  EXPECT_NEAR(t.Rotation(), 180.f, 1e-3);
  // The parent already gives 90 of the 180 degrees, which leaves 90 for the child.
  EXPECT_NEAR(t.LocalRotation(), 90.f, 1e-3);
}

TEST_F(TransformTweens, ScaleAllOrOneAxis) {
  // Starting from zero shows that the tween adds to its start value and does not multiply it.
  t.SetLocalScale({0.f, 0.f});
  Tweens::Scale(t, 1.f, 0.3f);
  Play(0.3);
  EXPECT_EQ(t.LocalScale(), Vec2(1.f, 1.f));
  Tweens::ScaleX(t, 0.25f, 0.5f);
  Play(0.5);
  EXPECT_EQ(t.LocalScale(), Vec2(0.25f, 1.f));
}

TEST_F(TransformTweens, AShakeEndsExactlyWhereItStartedAndStaysWithinItsStrength) {
  t.SetLocalPosition({0.f, 0.f});
  t.SetZ(-10.f);
  const Vec2 strength{0.5f, 1.f};
  int completed = 0;
  Tweens::ShakePosition(t, 2.f, strength, 10, 90.f, false, true).OnComplete([&] { ++completed; });
  bool moved = false;
  // Two seconds are 40 frames; this stops one short, so that completion and the exact return can
  // be pinned to the last step.
  for (int i = 0; i < 39; ++i) {
    rt.Step(kFrame);
    const Vec2 p = t.LocalPosition();
    EXPECT_LE(std::abs(p.x), strength.x + 1e-5f);
    EXPECT_LE(std::abs(p.y), strength.y + 1e-5f);
    // Remembers any movement, since a shake that stood still would pass both limits above.
    moved = moved || p.LengthSquared() > 1e-4f;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(completed, 0);
  rt.Step(kFrame);
  EXPECT_EQ(t.LocalPosition(), Vec2(0.f, 0.f));
  EXPECT_EQ(t.Z(), -10.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TransformTweens, AShakeVisitsPointsDrawnFromTheEngineRandomSource) {
  t.SetLocalPosition({4.f, 4.f});
  // 0.4 s at vibrato 10: four points, three drawn directions: 0, then half turns with no offset.
  Random::ScriptFloats({0.f, 0.f, 0.f});
  Tweens::ShakePosition(t, 0.4f, 3.f, 10, 90.f, false, true);
  rt.Step(0.1);
  // All three directions are drawn by the end of the first step, not one by one as the points are
  // reached.
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  EXPECT_NEAR(t.LocalPosition().x, 4.f + 3.f, 1e-4);  // full strength first
  rt.Step(0.1);
  EXPECT_NEAR(t.LocalPosition().x, 4.f - 2.f, 1e-4);  // fading: 2/3 of it, the other way
  rt.Step(0.1);
  EXPECT_NEAR(t.LocalPosition().x, 4.f + 1.f, 1e-4);
  EXPECT_NEAR(t.LocalPosition().y, 4.f, 1e-4);
  rt.Step(0.1);
  EXPECT_EQ(t.LocalPosition(), Vec2(4.f, 4.f));
}

TEST_F(TransformTweens, AShakeWithoutFadeKeepsItsReachAndSnaps) {
  // The first direction is 90 degrees, straight up, so only the y strength of 5 shows and x stays
  // at 0.
  Random::ScriptFloats({90.f, 0.f, 0.f});
  Tweens::ShakePosition(t, 0.4f, Vec2{2.f, 5.f}, 10, 90.f, true, false);
  rt.Step(0.1);
  EXPECT_EQ(t.LocalPosition(), Vec2(0.f, 5.f));
  rt.Step(0.05);
  EXPECT_EQ(t.LocalPosition(), Vec2(0.f, 0.f));  // half way down, snapped
  rt.Step(0.05);
  EXPECT_EQ(t.LocalPosition(), Vec2(0.f, -5.f));  // no fade: the same reach
}

TEST_F(TransformTweens, KillingTheObjectsTweensLeavesOtherObjectsAlone) {
  SceneObject& other = rt.CreateObject("Other");
  Tweens::LocalMoveX(t, 10.f, 1.f);
  Tweens::Scale(t, 3.f, 1.f);
  Tweens::LocalMoveX(other.GetTransform(), 10.f, 1.f);
  Play(0.5);
  // The count covers the move and the scale on this object; the third tween belongs to the other
  // one and runs on to its end.
  EXPECT_EQ(Tweens::Kill(object), 2);
  const Vec2 at = t.LocalPosition();
  Play(1.0);
  EXPECT_EQ(t.LocalPosition(), at);
  EXPECT_EQ(other.GetTransform().LocalPosition().x, 10.f);
}

}  // namespace
