/*
 * Checks the order in which Runtime runs a frame: the stages, components within a stage, systems
 * among themselves, and which runtime counts as the current one. Recording components and systems
 * append a line for each callback to one log, and the tests compare the whole log, so an extra or
 * missing call fails as surely as a swapped one. Steps of 0.02 s and 0.01 s decide whether a frame
 * contains a physics step. The recording types write through g_log, which the FrameOrderTest
 * fixture points at its log for the length of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Runtime.h"

namespace {

// Null outside a FrameOrderTest. RecordingSystem and Recorder use it without a check, so they can
// only run inside that fixture.
std::vector<std::string>* g_log = nullptr;

// Logs each callback under its name. The place handed to EngineSystem, not the name, decides when
// it runs among other systems.
class RecordingSystem : public EngineSystem {
 public:
  explicit RecordingSystem(SystemPlace place = SystemPlace::Tweens, std::string name = "system")
      : EngineSystem(place), name_(std::move(name)) {}
  void PhysicsStep(float) override { g_log->push_back(name_ + ".physics"); }
  void AfterUpdate(float) override { g_log->push_back(name_ + ".afterUpdate"); }
  void Render() override { g_log->push_back(name_ + ".render"); }
  void ObjectDestroyed(SceneObject& o) override {
    g_log->push_back(name_ + ".destroyed " + o.Name());
  }

 private:
  std::string name_;
};

// Three kinds, so that each can be added on its own (the runtime keeps one system per type).
struct LateSystem : RecordingSystem {
  LateSystem() : RecordingSystem(SystemPlace::Rendering, "late") {}
};
struct MiddleSystem : RecordingSystem {
  MiddleSystem() : RecordingSystem(SystemPlace::UserInterface, "middle") {}
};
struct EarlySystem : RecordingSystem {
  EarlySystem() : RecordingSystem(SystemPlace::Tweens, "early") {}
};

// Logs each lifecycle callback, and from Start also sets off one scheduled call and one sequence,
// so that their place in the frame shows in the log.
class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void OnDisable() override { Log("OnDisable"); }
  void Start() override {
    Log("Start");
    // A zero delay does not mean at once: the call comes after every Update of the same frame.
    Schedule(&Recorder::Scheduled, 0.f);
    StartSequence(Sequence());
  }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Scheduled() { Log("scheduled"); }
  // A coroutine: it runs up to its first co_await inside StartSequence, which is why "sequence
  // start" directly follows "Start" in the log. The rest runs in the next frame, after the
  // Updates.
  TimedSequence Sequence() {
    Log("sequence start");
    co_await NextFrame();
    Log("sequence after frame");
  }

 private:
  void Log(const std::string& what) { g_log->push_back(name_ + "." + what); }
  std::string name_;
};

struct FrameOrderTest : testing::Test {
  std::vector<std::string> log;
  // The log is a member of the fixture, so the pointer is cleared again before it dies.
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
};

TEST_F(FrameOrderTest, OneFrameRunsItsStagesInTheDocumentedOrder) {
  Runtime rt;
  rt.AddSystem<RecordingSystem>();
  SceneObject& a = rt.CreateObject("a");
  a.Add<Recorder>("a");
  SceneObject& b = rt.CreateObject("b");
  b.Add<Recorder>("b");
  // Awake and OnEnable run while the component is added, before any frame; Start waits for the
  // first step.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();

  rt.Step(0.02);  // exactly one physics step
  // Every Start comes before the first FixedUpdate, and each stage finishes for both components
  // before the next one begins.
  EXPECT_EQ(
      log, (std::vector<std::string>{"a.Start", "a.sequence start", "b.Start", "b.sequence start",
                                     "a.FixedUpdate", "b.FixedUpdate", "system.physics", "a.Update",
                                     "b.Update", "a.scheduled", "b.scheduled", "system.afterUpdate",
                                     "a.LateUpdate", "b.LateUpdate", "system.render"}));
  log.clear();

  // Destroy only marks the object: `a` still goes through the whole next frame, and its OnDisable
  // and OnDestroy come after rendering. Systems hear of it last.
  rt.Destroy(a);
  rt.Step(0.01);  // no physics step this frame
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "a.sequence after frame",
                                           "b.sequence after frame", "system.afterUpdate",
                                           "a.LateUpdate", "b.LateUpdate", "system.render",
                                           "a.OnDisable", "a.OnDestroy", "system.destroyed a"}));
}

// Systems run by their place, not in the order something happened to add them.
TEST_F(FrameOrderTest, SystemsRunByTheirPlaceWhateverOrderTheyWereAddedIn) {
  Runtime rt;
  // Added in an order that matches neither their places nor its reverse, so only sorting by place
  // can give the expected log.
  rt.AddSystem<MiddleSystem>();
  rt.AddSystem<LateSystem>();
  rt.AddSystem<EarlySystem>();
  rt.Step(0.01);
  EXPECT_EQ(log,
            (std::vector<std::string>{"early.afterUpdate", "middle.afterUpdate", "late.afterUpdate",
                                      "early.render", "middle.render", "late.render"}));
}

// Each stage is known while it runs: what a component or system sees of Stage().
TEST_F(FrameOrderTest, TheRuntimeTellsWhichStageIsRunning) {
  struct StageProbe : Component {
    // Set only after Add has returned, so the probe has no Awake or OnEnable, which would run
    // while this is still null.
    std::vector<FrameStage>* seen = nullptr;
    void Start() override { seen->push_back(GetRuntime().Stage()); }
    void FixedUpdate() override { seen->push_back(GetRuntime().Stage()); }
    void Update() override { seen->push_back(GetRuntime().Stage()); }
    void LateUpdate() override { seen->push_back(GetRuntime().Stage()); }
    void OnDestroy() override { seen->push_back(GetRuntime().Stage()); }
  };
  Runtime rt;
  SceneObject& o = rt.CreateObject("probe");
  std::vector<FrameStage> seen;
  o.Add<StageProbe>().seen = &seen;
  rt.Step(0.02);
  rt.Destroy(o);
  rt.Step(0.01);
  // The first frame gives four entries. The second is too short for a physics step and gives
  // Update and LateUpdate, then EndOfFrame from the destruction.
  EXPECT_EQ(seen,
            (std::vector<FrameStage>{FrameStage::FirstFrame, FrameStage::PhysicsSteps,
                                     FrameStage::Update, FrameStage::LateUpdate, FrameStage::Update,
                                     FrameStage::LateUpdate, FrameStage::EndOfFrame}));
  EXPECT_EQ(rt.Stage(), FrameStage::Idle);
}

TEST_F(FrameOrderTest, TemplateChildrenWakeOnlyOnceTheWholeTreeIsPlaced) {
  Runtime rt;
  struct Probe : Component {
    Vec2 seenAtAwake;
    bool sawChild = false;
    // Looks at its position and for its sibling objects below the root at the moment of waking; a
    // wake inside the template function would see neither in place.
    void Awake() override {
      seenAtAwake = GetTransform().Position();
      sawChild = Object().Find("child") != nullptr;
    }
  };
  // The probe is added before the child exists and before the position is known, so Awake has to
  // be held back until Instantiate has done both.
  Template tmpl = [](Runtime& r) -> SceneObject& {
    SceneObject& root = r.CreateObject("root");
    root.Add<Probe>();
    r.CreateObject("child", &root);
    return root;
  };
  SceneObject& made = rt.Instantiate(tmpl, Vec2{3.f, 4.f});
  auto* probe = made.Get<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->seenAtAwake, (Vec2{3.f, 4.f}));
  EXPECT_TRUE(probe->sawChild);
}

TEST_F(FrameOrderTest, PhysicsStepsFollowGameTimeAndStopWhenPaused) {
  Runtime rt;
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto& c = rt.CreateObject("c").Add<Counter>();
  rt.Step(0.01);  // Start happens; half a step accumulates
  // Eleven frames of 0.01 s make 0.11 s: five steps of 0.02 s, with half a step left over.
  rt.StepFrames(10, 0.01);
  EXPECT_EQ(c.steps, 5);
  rt.SetTimeScale(0.f);
  // At time scale 0 the frames add no game time, so the leftover half step never fills up.
  rt.StepFrames(10, 0.01);
  EXPECT_EQ(c.steps, 5);
  EXPECT_FLOAT_EQ(rt.GetTime().deltaTime, 0.f);
}

}  // namespace

namespace {

// The order list is borrowed from the test and must outlive the runtime's last frame.
struct Ticker : Component {
  std::string name;
  std::vector<std::string>* out;
  Ticker(std::string n, std::vector<std::string>* o) : name(std::move(n)), out(o) {}
  void Update() override { out->push_back(name); }
};

TEST(FrameOrder, ComponentsEnabledAgainKeepTheirPlaceInCreationOrder) {
  Runtime rt;
  std::vector<std::string> order;
  auto& a = rt.CreateObject("a").Add<Ticker>("a", &order);
  SceneObject& b = rt.CreateObject("b");
  b.Add<Ticker>("b", &order);
  rt.CreateObject("c").Add<Ticker>("c", &order);
  rt.Step();
  // Two ways of leaving the frame are covered: a component disabled by itself, and a whole object
  // made inactive.
  a.SetEnabled(false);
  b.SetActive(false);
  order.clear();
  rt.Step();
  EXPECT_EQ(order, std::vector<std::string>{"c"});
  // Brought back in the order b, a. If returning components joined the end of the list, the log
  // would read c, b, a.
  b.SetActive(true);
  a.SetEnabled(true);
  order.clear();
  rt.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace

namespace {

// Runtime::Current() is the runtime running a frame, else the last one made that is still alive;
// never one that has ended, in whatever order runtimes end.
TEST(RuntimeCurrent, IsNeverARuntimeThatHasEnded) {
  // A runtime left alive by an earlier test would upset every expectation below.
  ASSERT_FALSE(Runtime::HasCurrent());
  struct Case {
    const char* name;
    std::vector<int> endOrder;  // which of runtimes 0, 1, 2 end, in turn
  } cases[] = {
      {"last first", {2, 1, 0}},         {"first first", {0, 1, 2}},
      {"middle first", {1, 2, 0}},       {"first, then last", {0, 2, 1}},
      {"middle, then first", {1, 0, 2}},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<Runtime>> runtimes;
    for (int i = 0; i < 3; ++i) runtimes.push_back(std::make_unique<Runtime>());
    for (int index : c.endOrder) {
      // The slot is emptied and not erased, so the numbers in endOrder keep meaning the same
      // runtimes. For {1, 2, 0} the current one is 2, then 0, then none.
      runtimes[static_cast<std::size_t>(index)].reset();
      Runtime* expected = nullptr;
      for (const auto& r : runtimes) {
        if (r) expected = r.get();  // the last made that is still alive
      }
      if (expected == nullptr) {
        EXPECT_FALSE(Runtime::HasCurrent()) << c.name;
      } else {
        ASSERT_TRUE(Runtime::HasCurrent()) << c.name;
        EXPECT_EQ(&Runtime::Current(), expected) << c.name;
      }
    }
  }
}

// Outside a frame the runtime made last would be current, here `second`; while `first` runs its
// frame it takes precedence, and the end of the other must not change that.
TEST(RuntimeCurrent, IsTheOneRunningAFrameEvenWhenAnotherEndsDuringIt) {
  auto first = std::make_unique<Runtime>();
  auto second = std::make_unique<Runtime>();
  struct EndsTheOther : Component {
    std::unique_ptr<Runtime>* other = nullptr;
    Runtime* currentAfter = nullptr;
    void Update() override {
      // Ends a whole runtime from inside another one's frame. Resetting an empty pointer does
      // nothing, so Update may run in more than one frame.
      other->reset();
      currentAfter = &Runtime::Current();
    }
  };
  auto& ender = first->CreateObject("ender").Add<EndsTheOther>();
  ender.other = &second;
  first->Step();  // Start
  first->Step();  // Update: the second runtime ends while the first runs its frame
  // The component belongs to `first` and dies with it, so its result is read before the reset
  // below.
  EXPECT_EQ(ender.currentAfter, first.get());
  EXPECT_EQ(&Runtime::Current(), first.get());
  first.reset();
  EXPECT_FALSE(Runtime::HasCurrent());
}

}  // namespace
