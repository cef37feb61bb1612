/*
 * Places circle-trigger watchers and a spy in a bare runtime, steps time forward and counts the
 * alerts that come out. The watchers' found flag and alert event are static, so the state outlives
 * each runtime: the fixture resets the flag and drops its subscription around every test, and
 * loops that run several cases reset the flag themselves.
 */
#include <gtest/gtest.h>

#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "player/RayTest.h"

namespace {

// Keeps the count and the sum apart, so a test can check both how often an alert came and that
// each was worth 10.
struct AlertLog {
  int raises = 0;
  int total = 0;
  void On(int v) {
    ++raises;
    total += v;
  }
};

class RayTestTest : public testing::Test {
 protected:
  void SetUp() override {
    RayTest::isFound = false;
    RayTest::OnAlertLevelChanged.Subscribe(&alerts, &AlertLog::On);
    spy = &rt.CreateObject("PlayerSpy");
    spy->Add<CircleCollider2D>(0.2f);
  }
  // The event is static while the log dies with the fixture, so the subscription must end here.
  void TearDown() override {
    RayTest::OnAlertLevelChanged.Unsubscribe(&alerts, &AlertLog::On);
    RayTest::isFound = false;
  }
  SceneObject& Watcher(Vec2 at) {
    SceneObject& w = rt.CreateObject("Watcher");
    w.GetTransform().SetPosition(at);
    auto& area = w.Add<CircleCollider2D>(6.f);
    area.SetTrigger(true);
    area.SetStatic(true);
    w.Add<RayTest>();
    return w;
  }

  Runtime rt;
  AlertLog alerts;
  SceneObject* spy = nullptr;
};

TEST_F(RayTestTest, SeesTheSpyCloserThanFourPointOneUnits) {
  struct Case {
    float distance;
    int raises;
  };
  for (const Case c : {Case{4.09f, 1}, Case{4.1f, 0}}) {
    SCOPED_TRACE(c.distance);
    alerts = {};
    // The first case leaves the pause running. Without this reset the 4.1 case would see no alert
    // whatever its distance.
    RayTest::isFound = false;
    SceneObject& w = Watcher({0.f, 0.f});
    spy->GetTransform().SetPosition({c.distance, 0.f});
    rt.StepSeconds(1.2);
    EXPECT_EQ(alerts.raises, c.raises);
    EXPECT_EQ(alerts.total, 10 * c.raises);
    rt.Destroy(w);
    rt.Step();
  }
}

TEST_F(RayTestTest, ABuildingInBetweenBlocksTheView) {
  Watcher({0.f, 0.f});
  SceneObject& building = rt.CreateObject("Shop");
  building.SetLayer(LevelLayers::kBuildings);
  building.GetTransform().SetPosition({1.f, 0.f});
  building.Add<BoxCollider2D>(Vec2{0.5f, 2.f}).SetStatic(true);
  // At 2 units the spy is well within the 4.1 limit, so only the box between them explains the
  // silence.
  spy->GetTransform().SetPosition({2.f, 0.f});
  rt.StepSeconds(3.0);
  EXPECT_EQ(alerts.raises, 0);
}

TEST_F(RayTestTest, WatchersShareOneFiveSecondPauseEvenWhenTheFinderIsGone) {
  SceneObject& first = Watcher({0.f, 0.f});
  Watcher({0.f, 1.f});
  // Both watchers are about 1.12 units from the spy, so either could raise the alert; a count of
  // one shows that they share the pause.
  spy->GetTransform().SetPosition({1.f, 0.5f});
  rt.StepSeconds(1.05);  // the first test of both watchers, one second after creation
  EXPECT_EQ(alerts.raises, 1);
  EXPECT_TRUE(RayTest::isFound);
  rt.Destroy(first);
  // This reaches 5.55 s, still before the pause that began at about 1 s ends at about 6 s.
  rt.StepSeconds(4.5);
  EXPECT_EQ(alerts.raises, 1);
  rt.StepSeconds(1.0);  // five seconds after the sighting the other watcher sees again
  EXPECT_EQ(alerts.raises, 2);
}

// Nothing is left to end the pause: the only watcher is gone, or the level was left for another
// scene. The watchers of the next level must not find the spy "already seen".
TEST_F(RayTestTest, ThePauseEndsFiveSecondsAfterTheSightingWithNoWatcherLeft) {
  rt.Scenes().Add({"Menu", [](Runtime& r) { r.CreateObject("MenuCanvas"); }, nullptr});
  // Leaving the level comes last, because the spy moved at the top of the loop belongs to that
  // level.
  for (const bool leaveLevel : {false, true}) {
    SCOPED_TRACE(leaveLevel ? "level left" : "watcher destroyed");
    RayTest::isFound = false;
    SceneObject& w = Watcher({0.f, 0.f});
    spy->GetTransform().SetPosition({1.f, 0.f});
    // Stopping on the very frame of the sighting lets the waits below count from it: 4.9 s is
    // inside the pause, 5.1 s past it.
    for (int frame = 0; frame < 120 && !RayTest::isFound; ++frame) rt.Step();
    ASSERT_TRUE(RayTest::isFound);
    if (leaveLevel) {
      rt.LoadScene("Menu");
    } else {
      rt.Destroy(w);
    }
    rt.StepSeconds(4.9);
    ASSERT_NE(rt.Find(leaveLevel ? "MenuCanvas" : "PlayerSpy"), nullptr);
    EXPECT_EQ(rt.Find("Watcher"), nullptr);
    EXPECT_TRUE(RayTest::isFound);
    rt.StepSeconds(0.2);
    EXPECT_FALSE(RayTest::isFound);
    EXPECT_EQ(rt.Find("FoundCoolDownTimer"), nullptr) << "the timer is gone with its pause";
  }
}

}  // namespace
