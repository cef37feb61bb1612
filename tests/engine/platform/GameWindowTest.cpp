#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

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

TEST_F(GameWindowTest, EveryFingerIsItsOwnPointerAndTouchMadeMouseEventsAreIgnored) {
  ASSERT_NE(window_, nullptr);
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;  // Android numbers fingers from 0
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  };
  finger(SDL_FINGERDOWN, 0, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 1, 0.75f, 0.5f);
  SDL_Event madeUp{};  // what SDL makes of the first finger for mouse-only programs
  madeUp.type = SDL_MOUSEBUTTONDOWN;
  madeUp.button.which = SDL_TOUCH_MOUSEID;
  madeUp.button.button = SDL_BUTTON_LEFT;
  madeUp.button.x = 320;
  madeUp.button.y = 360;
  Push(madeUp);
  Pump();
  ASSERT_EQ(input_.Pointers().size(), 2u);
  const Pointer first = input_.Pointers()[0];
  const Pointer second = input_.Pointers()[1];
  EXPECT_NE(first.id, Input::kMouse);
  EXPECT_NE(second.id, Input::kMouse);
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(first.position, Vec2(320.f, 360.f));  // fractions of the 1280 x 720 window
  EXPECT_EQ(second.position, Vec2(960.f, 360.f));
  EXPECT_TRUE(first.pressed && second.pressed);
  EXPECT_EQ(input_.PrimaryPointer(), first.id);

  input_.EndFrame();
  finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 0, 0.25f, 0.5f);
  Pump();
  EXPECT_EQ(input_.FindPointer(second.id)->position, Vec2(640.f, 180.f));
  EXPECT_TRUE(input_.FindPointer(first.id)->released);
  EXPECT_TRUE(input_.FindPointer(second.id)->down);
  input_.EndFrame();
  EXPECT_EQ(input_.FindPointer(first.id), nullptr);

  // The same finger number touching again is a new pointer.
  finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f);
  Pump();
  ASSERT_EQ(input_.Pointers().size(), 2u);
  EXPECT_NE(input_.Pointers()[1].id, first.id);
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
  EXPECT_TRUE(input_.Pointers()[0].cancelled) << "a touch held while leaving must click nothing";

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

// Each way of leaving and its way back: the phone's background events, minimising, and the
// window losing the focus (another window in front, a call's screen over the game).
TEST_F(GameWindowTest, EveryWayOfLeavingAndComingBackIsReported) {
  ASSERT_NE(window_, nullptr);
  auto app = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    Push(e);
  };
  struct Case {
    const char* name;
    std::function<void()> leave, back;
  } cases[] = {
      {"background", [&] { app(SDL_APP_WILLENTERBACKGROUND); },
       [&] { app(SDL_APP_DIDENTERFOREGROUND); }},
      {"minimised", [&] { WindowEvent(SDL_WINDOWEVENT_MINIMIZED); },
       [&] { WindowEvent(SDL_WINDOWEVENT_RESTORED); }},
      {"focus", [&] { WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
       [&] { WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.leave();
    EXPECT_TRUE(Pump().wentAway);
    EXPECT_TRUE(window_->Away());
    c.back();
    EXPECT_TRUE(Pump().cameBack);
    EXPECT_FALSE(window_->Away());
  }
}

// While the app is away its clock stands still: no game time and no real time pass, so timed
// sequences, countdowns and sounds go on where they were; back again, time goes on from there at
// the source's pace. On a virtual source, so every figure is exact.
TEST(PausableClock, TimeStandsStillWhileAwayAndGoesOnWithoutAJump) {
  auto source = std::make_shared<VirtualClock>();
  auto clock = std::make_shared<PausableClock>(source);
  Runtime runtime(clock);
  source->Advance(0.25);
  runtime.Frame();
  EXPECT_DOUBLE_EQ(runtime.RealTimeExact(), 0.25);

  source->Advance(0.125);
  clock->Pause();
  EXPECT_DOUBLE_EQ(clock->Now(), 0.375);
  source->Advance(30.0);  // away for half a minute, then a second pause changes nothing
  clock->Pause();
  EXPECT_DOUBLE_EQ(clock->Now(), 0.375);
  runtime.Frame();  // the time before the pause still counts
  EXPECT_DOUBLE_EQ(runtime.RealTimeExact(), 0.375);
  runtime.Frame();
  EXPECT_EQ(runtime.GetTime().deltaTime, 0.f);
  EXPECT_EQ(runtime.GetTime().unscaledDeltaTime, 0.f);
  const double gameTime = runtime.GameTimeExact();

  clock->Resume();
  EXPECT_DOUBLE_EQ(clock->Now(), 0.375);
  source->Advance(0.0625);
  runtime.Frame();
  EXPECT_DOUBLE_EQ(runtime.RealTimeExact(), 0.4375);
  EXPECT_DOUBLE_EQ(runtime.GameTimeExact() - gameTime, 0.0625);

  // A second time away counts up with the first.
  clock->Pause();
  source->Advance(10.0);
  clock->Resume();
  source->Advance(0.5);
  EXPECT_DOUBLE_EQ(clock->Now(), 0.9375);
}

}  // namespace
