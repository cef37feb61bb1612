/*
 * Moves, switches, destroys and reshapes small colliders, then compares the exact list of enter
 * and exit calls that trigger areas send. A change takes effect in the log only after a step, so
 * the tests change something, step, and then take the log. Its lines read "listener enter other"
 * or "listener exit other". Taking the log also empties it, so a check covers just what was heard
 * since the previous one, and an empty log is a result in its own right. The last test builds its
 * own runtime, since it needs whole scenes to load and unload.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace {

using physics_test::PhysicsScene;
using Log = std::vector<std::string>;

// A building's trigger area (static, layer 8) and a walker (moving, layer 9) that both listen.
struct BuildingAndWalker : PhysicsScene {
  // References to colliders that live on scene objects. They are bound in declaration order, so
  // the building is created before the walker, and the expected logs name the building first.
  BoxCollider2D& building;
  CircleCollider2D& walker;
  // The default start is well outside: a walker at x = -3 with radius 0.25 reaches only to -2.75,
  // while the 2 x 2 area begins at -1.
  BuildingAndWalker(Vec2 walkerAt = {-3.f, 0.f})
      : building(Box("building", {0.f, 0.f}, {2.f, 2.f}, 8)),
        walker(Circle("walker", walkerAt, 0.25f, 9)) {
    building.SetTrigger(true);
    building.SetStatic(true);
    Listen(building.Object());
    Listen(walker.Object());
  }
  // Brings the walker to the centre and uses up both enter lines, so the caller continues with an
  // existing contact and an empty log. It returns void because ASSERT_EQ can only be used in a
  // void function.
  void StepInside() {
    walker.Object().GetTransform().SetPosition({0.f, 0.f});
    Step();
    ASSERT_EQ(TakeLog(), (Log{"building enter walker", "walker enter building"}));
  }
};

TEST(TriggerArea, AWalkerMovedByTransformEntersOnceAndLeavesOnce) {
  BuildingAndWalker s;
  // Each line is kept with its frame number, so a repeated call, or one that comes a frame early
  // or late, fails the comparison.
  std::vector<std::pair<int, std::string>> heard;
  // 0.1 units per frame from x = -3 to x = 3; the area spans -1..1 and the walker's radius is 0.25.
  for (int frame = 1; frame <= 60; ++frame) {
    // Moves the transform directly, with no velocity or force, so the step has to pick up the new
    // position from the transform. One frame before each expected call the state is still the old
    // one: at frame 17 the centre is at -1.3 and the edge at -1.05, and at frame 42 the centre is
    // at 1.2 and the trailing edge at 0.95.
    s.walker.Object().GetTransform().Translate({0.1f, 0.f});
    s.Step();
    for (const std::string& line : s.TakeLog()) heard.emplace_back(frame, line);
  }
  // The disc reaches x = -1 once its centre passes -1.25 (frame 18, centre at -1.2) and clears
  // x = 1 once its centre passes 1.25 (frame 43, centre at 1.3).
  const std::vector<std::pair<int, std::string>> expected = {
      {18, "building enter walker"},
      {18, "walker enter building"},
      {43, "building exit walker"},
      {43, "walker exit building"},
  };
  EXPECT_EQ(heard, expected);
}

TEST(TriggerArea, ADisabledComponentStillHearsItsObjectsTriggerArea) {
  BuildingAndWalker s;
  // Only the listening component is switched off. The collider stays on, and StepInside still
  // expects the building's line.
  s.building.Object().Get<physics_test::TriggerLog>()->SetEnabled(false);
  s.StepInside();
  s.walker.Object().GetTransform().SetPosition({-3.f, 0.f});
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building exit walker", "walker exit building"}));
}

TEST(TriggerArea, WhichPairsTouch) {
  // One pair of colliders and whether they should touch. Both shapes overlap in every case, so a
  // missing contact comes from the flags, the layers or the parent link and not from distance.
  struct Case {
    const char* what;
    bool aTrigger, aStatic;
    int aLayer;
    bool bTrigger, bStatic;
    int bLayer;
    bool bChildOfA;
    // When false, the test switches this pair of layers off; when true, it leaves the world's
    // matrix as it is.
    bool layersTouch;
    bool touches;
  };
  const std::vector<Case> cases = {
      {"trigger area and a moving collider", true, true, 8, false, false, 9, false, true, true},
      {"two moving triggers (speech bubbles)", true, false, 10, true, false, 10, false, true, true},
      {"two plain colliders", false, false, 9, false, false, 9, false, true, false},
      {"two static colliders", true, true, 8, false, true, 17, false, true, false},
      {"layers kept apart by the matrix", true, true, 11, false, false, 9, false, false, false},
      {"an object's own child", true, false, 9, false, false, 9, true, true, false},
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps a changed matrix or a leftover contact out of the next one.
    PhysicsScene s;
    if (!c.layersTouch) s.World().SetLayersTouch(c.aLayer, c.bLayer, false);
    SceneObject& a = s.Object("a", {0.f, 0.f}, c.aLayer);
    // Object a sits at the origin, so the offset of 0.2 puts b in the same place whether or not it
    // is a child. The box then spans x from -0.05 to 0.45, inside the disc of radius 1.
    SceneObject& b = s.Object("b", {0.2f, 0.f}, c.bLayer, c.bChildOfA ? &a : nullptr);
    s.Listen(a);
    s.Listen(b);
    auto& ca = a.Add<CircleCollider2D>(1.f);
    ca.SetTrigger(c.aTrigger);
    ca.SetStatic(c.aStatic);
    auto& cb = b.Add<BoxCollider2D>(Vec2{0.5f, 0.5f});
    cb.SetTrigger(c.bTrigger);
    cb.SetStatic(c.bStatic);
    s.Step();
    const Log expected = c.touches ? Log{"a enter b", "b enter a"} : Log{};
    EXPECT_EQ(s.TakeLog(), expected) << c.what;
  }
}

TEST(TriggerArea, ChangingTheMatrixOrALayerEndsAndStartsContacts) {
  BuildingAndWalker s;
  s.StepInside();
  // Nothing moves in this test. The contact ends and starts again purely because the layers'
  // permission changes, and both sides hear it each time.
  s.World().SetLayersTouch(8, 9, false);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building exit walker", "walker exit building"}));
  s.World().SetLayersTouch(8, 9, true);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building enter walker", "walker enter building"}));

  // Layer 11 is barred from layer 8 before the walker joins it, so the change of layer alone must
  // end the contact at the next step.
  s.World().SetLayersTouch(8, 11, false);
  s.walker.Object().SetLayer(11);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building exit walker", "walker exit building"}));
  s.walker.Object().SetLayer(9);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building enter walker", "walker enter building"}));
}

TEST(TriggerArea, ADestroyedWalkerLeavesTheOthersWhenItsDestructionCompletes) {
  BuildingAndWalker s;
  s.StepInside();
  // The leave handler still sees the walker whole (its tag), and the walker hears nothing.
  struct TagReader final : Component {
    // Points to a string owned by the test, so the tag read inside the callback can be checked
    // after the walker is gone.
    std::string* seen;
    explicit TagReader(std::string* s) : seen(s) {}
    void OnTriggerExit2D(Collider2D& other) override { *seen = other.Object().Tag(); }
  };
  std::string seenTag;
  s.building.Object().Add<TagReader>(&seenTag);
  s.walker.Object().SetTag("Crowd");

  s.runtime.Destroy(s.walker.Object());
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building exit walker"}));
  EXPECT_EQ(seenTag, "Crowd");
  // The pair itself must be forgotten too, not just reported as ended.
  EXPECT_EQ(s.World().Triggers().PairCount(), 0u);

  // Destroyed after a delay: the leave comes in the frame the delay ends, not before.
  CircleCollider2D& late = s.Circle("late", {0.f, 0.f}, 0.25f, 9);
  s.Step();
  ASSERT_EQ(s.TakeLog(), (Log{"building enter late"}));
  // The delay outlasts the next two steps, which must stay silent, and runs out in the third.
  s.runtime.Destroy(late.Object(), 0.05f);
  s.Step();
  s.Step();
  EXPECT_EQ(s.TakeLog(), Log{});
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building exit late"}));
}

TEST(TriggerArea, AWalkerDestroyedOnEnteringGetsItsLeaveInTheSameFrame) {
  // A building that takes some of the people who walk in, as the level's buildings do.
  struct Swallow final : Component {
    // Requests the destruction from inside the enter call, while the step's trigger calls are
    // still being delivered.
    void OnTriggerEnter2D(Collider2D& other) override { GetRuntime().Destroy(other.Object()); }
  };
  BuildingAndWalker s;
  s.building.Object().Add<Swallow>();
  s.walker.Object().GetTransform().SetPosition({0.f, 0.f});
  s.Step();
  // The building hears a matched enter and exit within one step. The walker, already marked for
  // destruction, hears neither, not even its own enter.
  EXPECT_EQ(s.TakeLog(), (Log{"building enter walker", "building exit walker"}));
  // The walker's collider must also be gone from overlap queries at the spot where it stood.
  EXPECT_EQ(s.World().OverlapCircle({0.f, 0.f}, 0.1f, LayerMask::Of({9})), nullptr);
}

TEST(TriggerArea, DeactivatingOrDisablingLeavesAtTheNextStep) {
  struct Case {
    const char* what;
    bool disableColliderOnly;  // otherwise the walker's object is deactivated
    // Undoes only the deactivation of the object, so it has a use only when disableColliderOnly is
    // false.
    bool reenableBeforeStep;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"walker deactivated: only the building hears", false, false, {"building exit walker"}},
      {"collider disabled: both hear",
       true,
       false,
       {"building exit walker", "walker exit building"}},
      {"off and on again between two steps: nothing", false, true, {}},
  };
  for (const Case& c : cases) {
    BuildingAndWalker s;
    s.StepInside();
    if (c.disableColliderOnly) {
      s.walker.SetEnabled(false);
    } else {
      s.walker.Object().SetActive(false);
    }
    // Switching off sends no call by itself; the difference is found in the next step. That is why
    // off and on again between two steps goes unheard.
    EXPECT_EQ(s.TakeLog(), Log{}) << c.what << ": nothing until the step";
    if (c.reenableBeforeStep) s.walker.Object().SetActive(true);
    s.Step();
    EXPECT_EQ(s.TakeLog(), c.expected) << c.what;
  }

  // The area itself switched off: the walker hears that it left.
  BuildingAndWalker s;
  s.StepInside();
  s.building.Object().SetActive(false);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"walker exit building"}));
  // The walker has not moved, so coming back on counts as a new contact and both hear an enter
  // again.
  s.building.Object().SetActive(true);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building enter walker", "walker enter building"}));
}

TEST(TriggerArea, DestroyingTheColliderAloneLeavesBothAtFrameEnd) {
  BuildingAndWalker s;
  s.StepInside();
  // Destroys the collider component and not its object. The walker's listener lives on and hears
  // the exit, unlike when the whole object is destroyed.
  s.runtime.Destroy(s.walker);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"building exit walker", "walker exit building"}));
  // The one collider left is the building's.
  EXPECT_EQ(s.World().ColliderCount(), 1u);
}

TEST(TriggerArea, LeavesComeBeforeEntersWithinAStep) {
  // A plantation: the one who steps in as another steps out leaves it faded.
  PhysicsScene s;
  SceneObject& plantation = s.Object("plantation", {0.f, 0.f}, 0);
  auto& area = plantation.Add<BoxCollider2D>(Vec2{2.f, 2.f});
  area.SetTrigger(true);
  area.SetStatic(true);
  s.Listen(plantation);
  CircleCollider2D& early = s.Circle("early", {0.f, 0.f}, 0.2f, 11);
  CircleCollider2D& late = s.Circle("late", {5.f, 0.f}, 0.2f, 11);
  s.Step();
  ASSERT_EQ(s.TakeLog(), (Log{"plantation enter early"}));
  // The newcomer is moved in before the other is moved out, so the expected order cannot come from
  // the order of these two lines. With the enter first, a handler that fades on enter and restores
  // on exit would end up restored with someone still inside.
  late.Object().GetTransform().SetPosition({0.5f, 0.f});
  early.Object().GetTransform().SetPosition({-5.f, 0.f});
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"plantation exit early", "plantation enter late"}));
}

TEST(TriggerArea, ConcaveAreasAndShapeChangesDoNotRepeatCalls) {
  PhysicsScene s;
  // A U-shaped area (cut into pieces); the walker stands across two of them.
  SceneObject& yard = s.Object("yard", {0.f, 0.f}, 8);
  auto& area = yard.Add<PolygonCollider2D>(std::vector<Vec2>{{-2.f, 0.f},
                                                             {2.f, 0.f},
                                                             {2.f, 3.f},
                                                             {1.f, 3.f},
                                                             {1.f, 1.f},
                                                             {-1.f, 1.f},
                                                             {-1.f, 3.f},
                                                             {-2.f, 3.f}});
  area.SetTrigger(true);
  // With a single piece the test would prove nothing about merging several piece contacts into one
  // enter.
  ASSERT_GT(area.PieceCount(), 1u);
  s.Listen(yard);
  CircleCollider2D& walker = s.Circle("walker", {0.f, 0.5f}, 0.6f, 9);
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"yard enter walker"}));
  // Shrinking the walker rebuilds its shape while it stays inside: nothing to hear.
  walker.Object().GetTransform().SetLocalScale({0.8f, 0.8f});
  walker.SetRadius(0.5f);
  s.Step();
  EXPECT_EQ(s.TakeLog(), Log{});
  // Into the gap of the U, touching neither arm: it has left.
  walker.Object().GetTransform().SetPosition({0.f, 2.f});
  // The disc fits the gap even at its first radius of 0.6: it would span x from -0.6 to 0.6 and y
  // from 1.4 to 2.6, between arms at x = -1 and 1 and above the floor at y = 1.
  s.Step();
  EXPECT_EQ(s.TakeLog(), (Log{"yard exit walker"}));
}

TEST(TriggerArea, UnloadingASceneSendsNoTriggerCalls) {
  Runtime runtime;
  Log log;
  int built = 0;
  // Builds the same overlapping pair for both scenes. Neither object is given a position, and all
  // listeners write to the one log, so a call from the old scene would show up beside those of the
  // new.
  const auto build = [&](Runtime& rt) {
    ++built;
    SceneObject& building = rt.CreateObject("building");
    auto& area = building.Add<BoxCollider2D>(Vec2{2.f, 2.f});
    area.SetTrigger(true);
    building.Add<physics_test::TriggerLog>(&log);
    SceneObject& walker = rt.CreateObject("walker");
    walker.Add<CircleCollider2D>(0.25f);
    walker.Add<physics_test::TriggerLog>(&log);
  };
  runtime.Scenes().Add({"street", build, {}});
  runtime.Scenes().Add({"other street", build, {}});
  runtime.LoadScene(0);
  runtime.StepFrames(3, Time::kFixedDeltaTime);
  ASSERT_EQ(log, (Log{"building enter walker", "walker enter building"}));
  log.clear();
  runtime.LoadScene(1);
  // The first step after the load must be silent: no exits from the old street and no enters from
  // the new one yet. The enters follow in the second step.
  runtime.Step(Time::kFixedDeltaTime);
  EXPECT_EQ(log, Log{});
  runtime.Step(Time::kFixedDeltaTime);
  EXPECT_EQ(log, (Log{"building enter walker", "walker enter building"}));
  EXPECT_EQ(built, 2);
  // One pair means the old scene's contact was dropped silently and only the new one is tracked.
  EXPECT_EQ(runtime.GetSystem<PhysicsWorld2D>()->Triggers().PairCount(), 1u);
}

}  // namespace
