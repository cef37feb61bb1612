/*
 * Exercises the object tree of a runtime: lookup, deferred destruction, component queries,
 * transforms, activation and scene loading. Each test builds its own Runtime, creates objects
 * under it and reads the effects back. Activation and transform changes show at once, while
 * destruction and scene changes complete only when the runtime is stepped. References to objects
 * are therefore good until that step, and a test that looks past it holds a Ref instead.
 */
#include <gtest/gtest.h>

#include "core/Runtime.h"

namespace {

struct Marker : Component {};
// Derives from Marker so that a query for the base type can be shown to find a derived component.
struct Special : Marker {};

TEST(SceneObject, FindByNameAndPathSeesOnlyActiveObjects) {
  Runtime rt;
  SceneObject& canvas = rt.CreateObject("Canvas");
  SceneObject& panel = rt.CreateObject("DeployingBombs", &canvas);
  rt.CreateObject("BackgroundMusic");
  EXPECT_EQ(rt.Find("Canvas/DeployingBombs"), &panel);
  EXPECT_EQ(rt.Find("DeployingBombs"), &panel);
  EXPECT_NE(rt.Find("/BackgroundMusic"), nullptr);
  EXPECT_EQ(rt.Find("/DeployingBombs"), nullptr);  // not a root
  EXPECT_EQ(rt.Find("Canvas/Missing"), nullptr);
  panel.SetActive(false);
  EXPECT_EQ(rt.Find("Canvas/DeployingBombs"), nullptr);
  EXPECT_EQ(canvas.Find("DeployingBombs"), &panel);  // a child lookup includes inactive ones
  EXPECT_EQ(canvas.Child(0), &panel);
  // Canvas has one child, so index 1 is past the end and gives null.
  EXPECT_EQ(canvas.Child(1), nullptr);
}

TEST(SceneObject, WeakHandlesTellWhenTheObjectIsGoneAfterTheFrame) {
  Runtime rt;
  SceneObject& o = rt.CreateObject("bomb");
  rt.CreateObject("fuse", &o);
  // Both handles are taken before the step, since o and its child can no longer be used to get
  // them afterwards.
  Ref<SceneObject> handle = o.Handle();
  Ref<SceneObject> child = o.Child(0)->Handle();
  rt.Destroy(o);
  EXPECT_TRUE(handle.Alive());  // destruction completes at the end of the frame
  EXPECT_TRUE(o.IsDestroying());
  // The mark reaches children at once, although the objects themselves stay readable until the
  // step.
  EXPECT_TRUE(o.Child(0)->IsDestroying());
  rt.Step();
  EXPECT_FALSE(handle.Alive());
  EXPECT_FALSE(child.Alive());
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST(SceneObject, DelayedDestructionCompletesAtTheEndOfTheFirstFrameAfterTheDelay) {
  Runtime rt;
  Ref<SceneObject> h = rt.CreateObject("smoke").Handle();
  rt.Destroy(*h.Get(), 0.5f);
  // A delayed request does not mark the object; it counts as destroying only once the delay has
  // run out.
  EXPECT_FALSE(h->IsDestroying());
  rt.StepFrames(29);  // 29/60 s
  EXPECT_TRUE(h.Alive());
  rt.StepFrames(1);  // 30/60 s
  EXPECT_FALSE(h.Alive());
}

TEST(SceneObject, ComponentsByTypeIncludingBaseTypesAndChildren) {
  Runtime rt;
  SceneObject& root = rt.CreateObject("root");
  SceneObject& child = rt.CreateObject("child", &root);
  auto& special = child.Add<Special>();
  EXPECT_EQ(root.Get<Marker>(), nullptr);
  EXPECT_EQ(root.GetInChildren<Marker>(), &special);
  EXPECT_EQ(child.Get<Marker>(), &special);
  // The search upwards begins at the object itself, so a component on child is found without going
  // to root.
  EXPECT_EQ(child.GetInParent<Special>(), &special);
  child.SetActive(false);
  EXPECT_EQ(root.GetInChildren<Marker>(), nullptr);
  // Passing true includes inactive objects, which the plain search skips.
  EXPECT_EQ(root.GetInChildren<Marker>(true), &special);
}

TEST(SceneObject, TransformHierarchyAndReparenting) {
  Runtime rt;
  SceneObject& parent = rt.CreateObject("parent");
  parent.GetTransform().SetPosition({10.f, 0.f});
  parent.GetTransform().SetLocalRotation(90.f);
  SceneObject& child = rt.CreateObject("child", &parent);
  child.GetTransform().SetLocalPosition({1.f, 0.f});
  // The parent's 90 degree turn takes the local offset (1, 0) to (0, 1); adding the parent's place
  // (10, 0) gives (10, 1).
  EXPECT_NEAR(child.GetTransform().Position().x, 10.f, 1e-5);
  EXPECT_NEAR(child.GetTransform().Position().y, 1.f, 1e-5);
  child.SetParent(nullptr);  // keeps its world place
  EXPECT_NEAR(child.GetTransform().Position().y, 1.f, 1e-5);
  // The child had no turn of its own, so keeping its world rotation means taking over the parent's
  // 90 degrees.
  EXPECT_NEAR(child.GetTransform().Rotation(), 90.f, 1e-5);
  EXPECT_EQ(parent.ChildCount(), 0u);
}

// Children of plain grouping objects take a short cut; it must hold only while every object
// above them is plain, and notice each change of one.
TEST(SceneObject, ChildrenOfGroupingObjectsFollowEveryChangeAbove) {
  Runtime rt;
  SceneObject& top = rt.CreateObject("top");
  SceneObject& group = rt.CreateObject("Crowds", &top);
  SceneObject& member = rt.CreateObject("member", &group);
  Transform& t = member.GetTransform();
  t.SetPosition({3.f, 4.f});
  EXPECT_EQ(t.Position(), (Vec2{3.f, 4.f}));

  top.GetTransform().SetLocalPosition({1.f, 0.f});  // two levels up
  EXPECT_NEAR(t.Position().x, 4.f, 1e-5);
  group.GetTransform().SetLocalScale({2.f, 2.f});
  EXPECT_NEAR(t.Position().x, 1.f + 2.f * 3.f, 1e-5);
  // Setting a world place must undo everything above: x is (5 - 1) / 2 = 2 and y is 5 / 2 = 2.5 in
  // local terms.
  t.SetPosition({5.f, 5.f});
  EXPECT_NEAR(t.LocalPosition().x, 2.f, 1e-5);

  // Back to plain: the short cut again gives the same world place.
  top.GetTransform().SetLocalPosition({0.f, 0.f});
  group.GetTransform().SetLocalScale({1.f, 1.f});
  // With nothing above to add, the local (2, 2.5) from the last SetPosition is now the world
  // place, compared exactly because no rotation is involved.
  EXPECT_EQ(t.Position(), (Vec2{2.f, 2.5f}));

  // Moved under a turned object, then back out.
  SceneObject& turned = rt.CreateObject("turned");
  turned.GetTransform().SetRotation(90.f);
  member.SetParent(&turned);
  // Reparenting recomputes the local place so that the world place stays; going through a rotation
  // rounds, hence the tolerance.
  EXPECT_NEAR(t.Position().x, 2.f, 1e-5);
  EXPECT_NEAR(t.Position().y, 2.5f, 1e-5);
  EXPECT_EQ(t.Parent(), &turned.GetTransform());
  member.SetParent(nullptr);
  EXPECT_EQ(t.Parent(), nullptr);
  EXPECT_NEAR(t.Position().x, 2.f, 1e-5);
}

TEST(SceneObject, InstanceIdsAreUniqueAndNonZero) {
  Runtime rt;
  const int a = rt.CreateObject("a").InstanceId();
  const int b = rt.CreateObject("b").InstanceId();
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
}

struct Lifecycle : Component {
  // Pointers let several components add to one pair of counters, so the test reads totals over
  // both children.
  int* enables;
  int* disables;
  Lifecycle(int* e, int* d) : enables(e), disables(d) {}
  void OnEnable() override { ++*enables; }
  void OnDisable() override { ++*disables; }
};

TEST(SceneObject, ActivationCascadesToChildrenThatAreActiveThemselves) {
  Runtime rt;
  int enables = 0, disables = 0;
  SceneObject& root = rt.CreateObject("root");
  SceneObject& on = rt.CreateObject("on", &root);
  SceneObject& off = rt.CreateObject("off", &root);
  on.Add<Lifecycle>(&enables, &disables);
  off.Add<Lifecycle>(&enables, &disables);
  off.SetActive(false);
  // Adding to an active object enables the component at once, which gives two enables; switching
  // off one child gives the single disable.
  EXPECT_EQ(enables, 2);
  EXPECT_EQ(disables, 1);
  root.SetActive(false);
  // Only "on" is disabled here. "off" was already inactive and must not be told a second time.
  EXPECT_EQ(disables, 2);
  root.SetActive(true);
  // "off" keeps its own inactive flag while the root goes off and on, so only "on" is enabled
  // again: 2 + 1 = 3.
  EXPECT_EQ(enables, 3);
  EXPECT_FALSE(off.ActiveInHierarchy());
}

struct Counting : Component {
  // Static, so the count can still be read after the components it counted are gone.
  static inline int alive = 0;
  void Awake() override { ++alive; }
  void OnDestroy() override { --alive; }
};

TEST(Scenes, LoadingReplacesTheSceneButKeepsPersistentObjects) {
  Runtime rt;
  rt.Scenes().Add({"Menu", [](Runtime& r) { r.CreateObject("MenuThing").Add<Counting>(); }, {}});
  rt.Scenes().Add({"Level", [](Runtime& r) { r.CreateObject("LevelThing").Add<Counting>(); }, {}});
  rt.LoadScene("Menu");
  rt.Step();
  EXPECT_EQ(rt.ActiveSceneIndex(), 0);
  SceneObject& music = rt.CreateObject("BackgroundMusic");
  rt.DontDestroyOnLoad(music);
  // Indices follow the order of the Add calls, so 1 is "Level". The switch itself happens in the
  // next Step.
  rt.LoadScene(1);
  rt.Step();
  EXPECT_EQ(rt.ActiveSceneName(), "Level");
  EXPECT_EQ(rt.Find("MenuThing"), nullptr);
  EXPECT_NE(rt.Find("LevelThing"), nullptr);
  EXPECT_NE(rt.Find("/BackgroundMusic"), nullptr);
  // One Awake for MenuThing, one for LevelThing and one OnDestroy for MenuThing leave 1, so the
  // old scene's components were told of their end.
  EXPECT_EQ(Counting::alive, 1);
}

TEST(Scenes, BackgroundLoadWaitsForActivationPermission) {
  Runtime rt;
  int prepared = 0;
  rt.Scenes().Add({"LoadingScene", [](Runtime&) {}, {}});
  rt.Scenes().Add({"Level", [](Runtime& r) { r.CreateObject("LevelThing"); },
                   [&prepared]() -> std::function<float()> {
                     // Each call reports a quarter more, so preparation is complete, at 1, on the
                     // fourth call.
                     return [&prepared] { return ++prepared / 4.f; };
                   }});
  auto op = rt.LoadSceneAsync(1);
  // Must be set before preparation completes, or the scene could become active during the steps
  // below.
  op->allowSceneActivation = false;
  rt.Step();
  // Preparation fills only the first 0.9 of the progress, so one call out of four shows as 0.225.
  EXPECT_NEAR(op->progress, 0.9f * 0.25f, 1e-6);
  rt.StepFrames(10);
  // Progress stays at 0.9 however long permission is withheld; the last tenth comes with
  // activation.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(rt.Find("LevelThing"), nullptr);
  op->allowSceneActivation = true;
  rt.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_NE(rt.Find("LevelThing"), nullptr);
}

}  // namespace
