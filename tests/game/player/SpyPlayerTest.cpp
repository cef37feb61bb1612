/*
 * Drives a spy through frames and joystick reports, then checks which building it picks, when it
 * announces the plant button and how it moves. The tool flag, the button event and the nearby
 * structure are reached through static members, so the fixture clears the flag and unsubscribes
 * its log after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "level/InLevelController.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "player/SpyPlayer.h"

namespace {

// Keeps each raised value in order, so one comparison checks the values and also the number of
// raises.
struct PlantButtonLog {
  std::vector<bool> raised;
  void OnEnable(bool on) { raised.push_back(on); }
};

class SpyPlayerTest : public testing::Test {
 protected:
  // The log subscribes before the spy exists, so even a raise during its creation would be
  // recorded.
  void SetUp() override {
    InLevelController::isToolsSelected = false;
    SpyPlayer::OnEnablePlantButton.Subscribe(&log, &PlantButtonLog::OnEnable);
    spyObject = &rt.CreateObject("PlayerSpy");
    rt.CreateObject("Picture", spyObject);
    spy = &spyObject->Add<SpyPlayer>();
  }
  void TearDown() override {
    SpyPlayer::OnEnablePlantButton.Unsubscribe(&log, &PlantButtonLog::OnEnable);
    InLevelController::isToolsSelected = false;
  }

  SceneObject& Building(const char* name, Vec2 at, Vec2 size) {
    SceneObject& b = rt.CreateObject(name);
    b.SetLayer(LevelLayers::kBuildings);
    b.GetTransform().SetPosition(at);
    auto& box = b.Add<BoxCollider2D>(size);
    box.SetStatic(true);
    return b;
  }

  Runtime rt;
  PlantButtonLog log;
  SceneObject* spyObject = nullptr;
  SpyPlayer* spy = nullptr;
};

TEST_F(SpyPlayerTest, NearestBuildingByObjectPositionWithTiesToTheFirstFound) {
  // The distances are 0.9, 0.5 and 0.5. The farthest is created first, so creation order alone
  // cannot give the right answer, and the tie goes to the earlier of the two at 0.5.
  SceneObject& far = Building("Far", {0.9f, 0.f}, {0.2f, 0.2f});
  Building("Near", {-0.5f, 0.f}, {0.2f, 0.2f});
  Building("AlsoNear", {0.f, 0.5f}, {0.2f, 0.2f});
  rt.StepFrames(2);
  ASSERT_NE(SpyPlayer::nearbyStructure(), nullptr);
  EXPECT_EQ(SpyPlayer::nearbyStructure()->Object().Name(), "Near");
  EXPECT_EQ(log.raised, std::vector<bool>{true});

  // A building whose shape reaches into the circle while its position is outside it is found.
  rt.Destroy(*rt.Find("Near"));
  rt.Destroy(*rt.Find("AlsoNear"));
  rt.Destroy(far);
  // With its centre at x = 1.5 and a width of 1.4, the left edge lies at 0.8.
  Building("Wide", {1.5f, 0.f}, {1.4f, 0.4f});
  rt.StepFrames(2);
  ASSERT_NE(SpyPlayer::nearbyStructure(), nullptr);
  EXPECT_EQ(SpyPlayer::nearbyStructure()->Object().Name(), "Wide");
}

TEST_F(SpyPlayerTest, PlantButtonRaisesOnlyOnChangeUnlessAToolIsChosen) {
  rt.StepFrames(3);
  EXPECT_TRUE(log.raised.empty());  // off from the start: nothing to announce
  SceneObject& shop = Building("Shop", {0.5f, 0.f}, {0.2f, 0.2f});
  rt.StepFrames(3);
  EXPECT_EQ(log.raised, std::vector<bool>{true});
  rt.Destroy(shop);
  rt.StepFrames(3);
  EXPECT_EQ(log.raised, (std::vector<bool>{true, false}));
  // With a tool chosen the button is announced on every frame, changed or not: three frames add
  // three raises, although no building is near.
  InLevelController::isToolsSelected = true;
  rt.StepFrames(3);
  EXPECT_EQ(log.raised, (std::vector<bool>{true, false, true, true, true}));
}

TEST_F(SpyPlayerTest, JoystickWalksThreeUnitsASecondAndMeasuresSpeedPerReport) {
  // Sets the frame time that the reports below work with.
  rt.Step(0.1);
  spyObject->GetTransform().SetPosition({2.f, 0.f});
  spy->OnJoystickMove({0.f, 0.f});  // the first report measures from (0, 0)
  // At this frame time the measured speed is 20 times the distance since the last report: 2 units
  // give 40, and the 0.3 units walked further down give 6.
  EXPECT_FLOAT_EQ(spy->MovingSpeed(), 40.f);
  spy->OnJoystickMove({0.f, 0.f});
  EXPECT_FLOAT_EQ(spy->MovingSpeed(), 0.f);
  EXPECT_EQ(spyObject->GetTransform().Position(), (Vec2{2.f, 0.f}));

  spy->OnJoystickMove({0.f, 1.f});  // delta time of the last frame: 0.1 s
  EXPECT_NEAR(spyObject->GetTransform().Position().y, 0.3f, 1e-5);
  EXPECT_NEAR(spy->MovingSpeed(), 6.f, 1e-4);
  // The turn is read from the first child, the picture added in SetUp; a tilt straight up gives it
  // 270 degrees.
  EXPECT_NEAR(spyObject->Child(0)->GetTransform().Rotation(), 270.f, 1e-4);
}

}  // namespace
