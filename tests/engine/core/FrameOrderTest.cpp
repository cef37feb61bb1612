#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Runtime.h"

namespace {

std::vector<std::string>* g_log = nullptr;

class RecordingSystem : public EngineSystem {
 public:
  void PhysicsStep(float) override { g_log->push_back("system.physics"); }
  void AfterUpdate(float) override { g_log->push_back("system.afterUpdate"); }
  void Render() override { g_log->push_back("system.render"); }
  void ObjectDestroyed(SceneObject& o) override {
    g_log->push_back("system.destroyed " + o.Name());
  }
};

class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void OnDisable() override { Log("OnDisable"); }
  void Start() override {
    Log("Start");
    Schedule(&Recorder::Scheduled, 0.f);
    StartSequence(Sequence());
  }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Scheduled() { Log("scheduled"); }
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
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();

  rt.Step(0.02);  // exactly one physics step
  EXPECT_EQ(
      log, (std::vector<std::string>{"a.Start", "a.sequence start", "b.Start", "b.sequence start",
                                     "a.FixedUpdate", "b.FixedUpdate", "system.physics", "a.Update",
                                     "b.Update", "a.scheduled", "b.scheduled", "system.afterUpdate",
                                     "a.LateUpdate", "b.LateUpdate", "system.render"}));
  log.clear();

  rt.Destroy(a);
  rt.Step(0.01);  // no physics step this frame
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "a.sequence after frame",
                                           "b.sequence after frame", "system.afterUpdate",
                                           "a.LateUpdate", "b.LateUpdate", "system.render",
                                           "a.OnDisable", "a.OnDestroy", "system.destroyed a"}));
}

TEST_F(FrameOrderTest, TemplateChildrenWakeOnlyOnceTheWholeTreeIsPlaced) {
  Runtime rt;
  struct Probe : Component {
    Vec2 seenAtAwake;
    bool sawChild = false;
    void Awake() override {
      seenAtAwake = GetTransform().Position();
      sawChild = Object().Find("child") != nullptr;
    }
  };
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
  rt.StepFrames(10, 0.01);
  EXPECT_EQ(c.steps, 5);
  rt.SetTimeScale(0.f);
  rt.StepFrames(10, 0.01);
  EXPECT_EQ(c.steps, 5);
  EXPECT_FLOAT_EQ(rt.GetTime().deltaTime, 0.f);
}

}  // namespace

namespace {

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
  a.SetEnabled(false);
  b.SetActive(false);
  order.clear();
  rt.Step();
  EXPECT_EQ(order, std::vector<std::string>{"c"});
  b.SetActive(true);
  a.SetEnabled(true);
  order.clear();
  rt.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
