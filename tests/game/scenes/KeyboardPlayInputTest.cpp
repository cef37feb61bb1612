#include <gtest/gtest.h>

#include "common/BombIndex.h"
#include "game/support/LevelSceneFixture.h"
#include "platform/Input.h"
#include "player/SpyPlayer.h"
#include "scenes/KeyboardPlayInput.h"
#include "ui/InGameUIManager.h"

namespace {

class KeyboardPlayInputTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    Input::Get().Reset();
    Load(Shipped("levels/level1.json"), [](Runtime& rt, const LevelFile&) {
      rt.CreateObject("KeyboardPlay").Add<KeyboardPlayInput>();
    });
    InGameUIManager::OnPlantBomb.Subscribe(this, [this] { ++plantPresses_; });
    StartPlay();
  }
  void TearDown() override {
    InGameUIManager::OnPlantBomb.Unsubscribe(this);
    Input::Get().Reset();
    LevelSceneTest::TearDown();
  }

  // One frame with `key` pressed in it.
  void Press(Key key) {
    Input::Get().SetKey(key, true);
    Rt().Step();
    Input::Get().SetKey(key, false);
    Input::Get().EndFrame();
  }

  SceneObject& Spy() { return *Rt().Find("PlayerSpy"); }
  int plantPresses_ = 0;
};

TEST_F(KeyboardPlayInputTest, MovementKeysWalkTheSpyAtJoystickSpeed) {
  const Vec2 start = Spy().GetTransform().Position();
  Input::Get().SetKey(Key::Up, true);
  Rt().StepSeconds(1.0);
  Input::Get().SetKey(Key::Up, false);
  const Vec2 moved = Spy().GetTransform().Position() - start;
  EXPECT_NEAR(moved.y, 3.f, 0.1f) << "a full tilt walks 3 units a second";
  EXPECT_NEAR(moved.x, 0.f, 1e-4f);
  Rt().Step();
  EXPECT_FLOAT_EQ(Spy().Get<SpyPlayer>()->MovingSpeed(), 0.f) << "a resting joystick reports too";
}

// The choice key opens the bomb panel; there the arrows move between its items, Enter chooses
// one and Escape closes it, which tells the spy whether a potion is chosen.
TEST_F(KeyboardPlayInputTest, ChoiceKeyOpensTheBombPanelWhereTheKeysChoose) {
  InLevelController& c = Controller();
  auto* ui = Rt().Find("Canvas")->Get<InGameUIManager>();
  Press(Key::CycleChoice);
  Rt().StepSeconds(0.4);
  ASSERT_TRUE(ui->IsBombChoosingPanelOpened());
  Press(Key::Right);  // from the first bomb to the second and third
  Press(Key::Right);
  Press(Key::Confirm);
  EXPECT_EQ(c.bombIndex, 2);
  Press(Key::Down);  // the potions' row: the one below
  Press(Key::Confirm);
  EXPECT_EQ(c.bombIndex, 8);
  EXPECT_FALSE(InLevelController::isToolsSelected) << "known only once the panel closes";
  Rt().StepSeconds(1.0);
  Press(Key::Back);
  Rt().StepSeconds(0.4);
  EXPECT_FALSE(ui->IsBombChoosingPanelOpened());
  EXPECT_TRUE(InLevelController::isToolsSelected);
}

TEST_F(KeyboardPlayInputTest, PlantKeyPressesThePlantButtonOnlyWhileItIsUsable) {
  Press(Key::Plant);
  EXPECT_EQ(plantPresses_, 0) << "no building in reach: the button is off";
  // Half a unit below the first building's lower edge.
  const LevelBuilding first = Shipped("levels/level1.json").buildings.front();
  Spy().GetTransform().SetPosition(first.position - Vec2{0.f, first.size.y * 0.5f + 0.5f});
  Rt().Step();
  Rt().Step();
  const int moneyBefore = Controller().money;
  Press(Key::Plant);
  EXPECT_EQ(plantPresses_, 1);
  EXPECT_EQ(Controller().money, moneyBefore - InLevelController::PriceOf(0));
}

}  // namespace
