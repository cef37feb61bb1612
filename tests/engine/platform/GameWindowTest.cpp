#include <SDL.h>
#include <gtest/gtest.h>

#include "core/Runtime.h"
#include "platform/GameWindow.h"
#include "platform/PausableClock.h"
#include "render/Screen.h"

namespace {

// The window on SDL's dummy video driver (the test environment sets it): real SDL events pushed
// through the window's pump into Input.
class GameWindowTest : public testing::Test {
 protected:
  GameWindowTest() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    input_.Reset();
    GameWindow::Options options;
    options.software = true;
    window_ = GameWindow::Open(options);
  }
  ~GameWindowTest() override {
    window_.reset();
    Screen::Reset();
  }

  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void Key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  GameWindow::Events Pump() { return window_->Pump(input_); }

  Input input_;
  std::unique_ptr<GameWindow> window_;
};

TEST_F(GameWindowTest, OpensALandscapeWindowThatFillsTheScreenSize) {
  ASSERT_NE(window_, nullptr);
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  EXPECT_FALSE(window_->Away());
}

TEST_F(GameWindowTest, KeysMapToTheGamesKeysAndTwoKeysForOneHoldItTogether) {
  ASSERT_NE(window_, nullptr);
  Key(SDLK_w, true);
  Key(SDLK_UP, true);
  Pump();
  EXPECT_TRUE(input_.Held(Key::Up));
  EXPECT_TRUE(input_.Pressed(Key::Up));
  Key(SDLK_w, false);
  Pump();
  EXPECT_TRUE(input_.Held(Key::Up));  // the arrow is still down
  Key(SDLK_UP, false);
  Pump();
  EXPECT_FALSE(input_.Held(Key::Up));

  struct Case {
    SDL_Keycode code;
    ::Key key;
  } cases[] = {{SDLK_ESCAPE, Key::Back},     {SDLK_AC_BACK, Key::Back},  {SDLK_a, Key::Left},
               {SDLK_RIGHT, Key::Right},     {SDLK_s, Key::Down},        {SDLK_e, Key::Plant},
               {SDLK_TAB, Key::CycleChoice}, {SDLK_RETURN, Key::Confirm}};
  for (const Case& c : cases) {
    input_.EndFrame();
    Key(c.code, true);
    Pump();
    EXPECT_TRUE(input_.Pressed(c.key)) << SDL_GetKeyName(c.code);
    Key(c.code, false);
    Pump();
    EXPECT_FALSE(input_.Held(c.key)) << SDL_GetKeyName(c.code);
  }
}

TEST_F(GameWindowTest, TheMouseIsThePrimaryTouch) {
  ASSERT_NE(window_, nullptr);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 50;
  Push(down);
  Pump();
  EXPECT_TRUE(input_.pointerDown);
  EXPECT_TRUE(input_.pointerPressed);
  EXPECT_EQ(input_.pointerPosition, Vec2(100.f, 50.f));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 300;
  move.motion.y = 200;
  Push(move);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.x = 310;
  up.button.y = 210;
  Push(up);
  input_.EndFrame();
  Pump();
  EXPECT_FALSE(input_.pointerDown);
  EXPECT_TRUE(input_.pointerReleased);
  EXPECT_EQ(input_.pointerPosition, Vec2(310.f, 210.f));
}

TEST_F(GameWindowTest, LeavingAndComingBackAreReportedOnceAndLetGoOfHeldInput) {
  ASSERT_NE(window_, nullptr);
  Key(SDLK_d, true);
  input_.PressPointer({10.f, 10.f});
  Pump();
  ASSERT_TRUE(input_.Held(Key::Right));

  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  SDL_Event background{};
  background.type = SDL_APP_DIDENTERBACKGROUND;
  Push(background);
  GameWindow::Events events = Pump();
  EXPECT_TRUE(events.wentAway);
  EXPECT_FALSE(events.cameBack);
  EXPECT_TRUE(window_->Away());
  EXPECT_FALSE(input_.Held(Key::Right));
  EXPECT_FALSE(input_.pointerDown);

  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  events = Pump();
  EXPECT_TRUE(events.cameBack);
  EXPECT_FALSE(window_->Away());
  events = Pump();
  EXPECT_FALSE(events.cameBack);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(Pump().quit);
}

// While the app is away its clock stands still: no game time and no real time pass, so timed
// sequences, countdowns and sounds go on where they were.
TEST(PausableClock, TimeStandsStillWhileAwayAndGoesOnWithoutAJump) {
  auto clock = std::make_shared<PausableClock>();
  Runtime runtime(clock);
  runtime.Frame();
  clock->Pause();
  runtime.Frame();  // the time before the pause still counts
  const double before = clock->Now();
  SDL_Delay(30);
  EXPECT_EQ(clock->Now(), before);
  runtime.Frame();
  EXPECT_EQ(runtime.GetTime().deltaTime, 0.f);
  EXPECT_EQ(runtime.GetTime().unscaledDeltaTime, 0.f);
  const double gameTime = runtime.GameTimeExact();
  clock->Resume();
  EXPECT_GE(clock->Now(), before);
  EXPECT_LT(clock->Now() - before, 0.02);
  runtime.Frame();
  EXPECT_LT(runtime.GameTimeExact() - gameTime, 0.02);
}

}  // namespace
