#include <SDL.h>
#include <gtest/gtest.h>

#include "game/support/LevelSceneFixture.h"
#include "platform/AppLifecycle.h"
#include "platform/GameWindow.h"
#include "platform/Input.h"
#include "player/SpyPlayer.h"
#include "render/Screen.h"
#include "ui/Button.h"
#include "ui/InGameUIManager.h"
#include "ui/Joystick.h"
#include "ui/LevelInterfaceButtons.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

namespace {

// A level played as on a phone: the thumb of one hand on the joystick, a finger of the other on
// the plant button, both as SDL finger events through the window into the level's interface.
//
// The touch controls are the level's own joystick and plant button: the joystick steers the
// spy, the button plants and is usable only while a building is in reach.
class TwoFingerPlayTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    Input::Get().Reset();
    GameWindow::Options options;
    options.software = true;
    window_ = GameWindow::Open(options);
    ASSERT_NE(window_, nullptr);
    Load(Shipped("levels/level1.json"));
    InGameUIManager::OnPlantBomb.Subscribe(this, [this] { ++plantPresses_; });
    StartPlay();
    window_->Pump(Input::Get());  // what the window said meanwhile, before the fingers come
    InGameUIManager* ui = Rt().Find("Canvas")->Get<InGameUIManager>();
    joystick_ = ui->joystick;
    plant_ = LevelInterfaceButtons::Find(Rt(), "plant")->HandleAs<Button>();
  }
  void TearDown() override {
    InGameUIManager::OnPlantBomb.Unsubscribe(this);
    LevelSceneTest::TearDown();
    window_.reset();
    Input::Get().Reset();
    Screen::Reset();
  }

  // A finger event at a device pixel of the 1280 x 720 window.
  void Finger(Uint32 type, SDL_FingerID finger, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / static_cast<float>(Screen::Width());
    e.tfinger.y = at.y / static_cast<float>(Screen::Height());
    SDL_PushEvent(&e);
  }
  // One frame as the game's loop runs it: events into Input, the frame, the end of the frame.
  void Frame() {
    window_->Pump(Input::Get());
    Rt().Step();
    Input::Get().EndFrame();
  }
  static Vec2 CentreOf(UIRect& rect) {
    const auto c = rect.WorldCorners();
    return UISystem::ToDevice((c[0] + c[2]) * 0.5f);
  }
  Vec2 SpyPosition() { return Rt().Find("PlayerSpy")->GetTransform().Position(); }

  std::unique_ptr<GameWindow> window_;
  Ref<Joystick> joystick_;
  Ref<Button> plant_;
  int plantPresses_ = 0;
};

TEST_F(TwoFingerPlayTest, TheJoystickMovesTheSpyWhileASecondFingerPressesThePlantButton) {
  // Half a unit below the first building's lower edge, out of reach to its left; the thumb
  // pushes the joystick full right, along the building's front.
  const LevelBuilding first = Shipped("levels/level1.json").buildings.front();
  const Vec2 half = first.size * 0.5f;
  Rt().Find("PlayerSpy")->GetTransform().SetPosition(first.position - half - Vec2{1.5f, 0.5f});
  const Vec2 stick = CentreOf(*joystick_.Get()->background.Get());
  const Vec2 button = CentreOf(*plant_.Get()->Object().Get<UIRect>());
  Finger(SDL_FINGERDOWN, 0, stick);
  Frame();
  Finger(SDL_FINGERMOTION, 0, stick + Vec2{200.f, 0.f});
  for (int i = 0; i < 40 && !plant_.Get()->interactable; ++i) Frame();
  ASSERT_TRUE(plant_.Get()->interactable) << "walking right never brought the building in reach";
  ASSERT_GT(joystick_.Get()->Direction().x, 0.9f);

  // The second finger presses the plant button and holds it while the thumb keeps walking.
  const int moneyBefore = Controller().money;
  Finger(SDL_FINGERDOWN, 1, button);
  Frame();
  const Vec2 pressedAt = SpyPosition();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(plant_.Get()->IsPressed());
  EXPECT_TRUE(joystick_.Get()->IsDragging()) << "the second finger took the joystick's touch";
  EXPECT_GT(SpyPosition().x - pressedAt.x, 0.1f) << "the spy stood still while the button was held";

  Finger(SDL_FINGERUP, 1, button);
  Frame();
  EXPECT_EQ(plantPresses_, 1);
  EXPECT_EQ(Controller().money, moneyBefore - InLevelController::PriceOf(0));
  // Planting: the joystick is not usable for the bomb's deploy time and lets go of the thumb.
  EXPECT_FALSE(joystick_.Get()->interactable);
  EXPECT_FALSE(joystick_.Get()->IsDragging());
  EXPECT_FLOAT_EQ(joystick_.Get()->Direction().x, 0.f);

  Finger(SDL_FINGERUP, 0, stick + Vec2{200.f, 0.f});
  Frame();
  EXPECT_FALSE(joystick_.Get()->IsDragging());
}

}  // namespace

namespace {

// A call comes in the middle of play: the level pauses as its pause button would, so the player
// comes back to a paused level. Before play starts (the opening) nothing is paused.
TEST_F(LevelSceneTest, GoingToTheBackgroundPausesALevelInPlay) {
  int pauses = 0;
  InLevelController::OnPauseGameClicked.Subscribe(&pauses, [&pauses] { ++pauses; });
  Load(Shipped("levels/level1.json"));
  InLevelController::isInTransition = true;
  AppLifecycle::GoAway(nullptr);
  AppLifecycle::ComeBack(nullptr);
  EXPECT_EQ(pauses, 0);
  InLevelController::isInTransition = false;
  AppLifecycle::GoAway(nullptr);
  EXPECT_EQ(pauses, 1);
  AppLifecycle::ComeBack(nullptr);
  // Paused by the player before the call: the pause stays as it is.
  Rt().SetTimeScale(0.f);
  AppLifecycle::GoAway(nullptr);
  EXPECT_EQ(pauses, 1);
  AppLifecycle::ComeBack(nullptr);
  Rt().SetTimeScale(1.f);
  InLevelController::OnPauseGameClicked.Unsubscribe(&pauses);
}

}  // namespace
