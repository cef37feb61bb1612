/*
 * Opens the SDL window with its renderer and turns SDL's event queue into calls on Input and
 * Screen. Open sets up SDL, the window and the device in that order, and the destructor takes them
 * down in reverse. Pump empties the queue: keys and pad buttons pass through SetKey, and mouse and
 * finger positions become device pixels. Those conversions read the size and density that
 * UpdateScreen last stored in Screen, so it has to run whenever the window changes. away_ lasts
 * across pumps, while the returned Events tell only what changed in one.
 */
#include "platform/GameWindow.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "core/Log.h"
#include "render/Screen.h"

namespace {
// Bits of GameWindow::sources_: which device holds a key.
enum Source : int {
  // The values are bit positions, not masks: SetKey shifts 1 by them, so kPadDirection stands for
  // the value 8.
  kPrimaryKey = 0,
  kSecondaryKey = 1,
  kPadButton = 2,
  kPadDirection = 3,
};
constexpr float kStickDeadZone = 0.2f;

struct KeyBinding {
  SDL_Keycode code;
  Key key;
  Source source;
};
// Two codes bound to the same key need different sources: sharing one bit, the release of either
// would let go of the key while the other is still held.
constexpr KeyBinding kKeys[] = {
    {SDLK_w, Key::Up, kPrimaryKey},
    {SDLK_UP, Key::Up, kSecondaryKey},
    {SDLK_s, Key::Down, kPrimaryKey},
    {SDLK_DOWN, Key::Down, kSecondaryKey},
    {SDLK_a, Key::Left, kPrimaryKey},
    {SDLK_LEFT, Key::Left, kSecondaryKey},
    {SDLK_d, Key::Right, kPrimaryKey},
    {SDLK_RIGHT, Key::Right, kSecondaryKey},
    {SDLK_ESCAPE, Key::Back, kPrimaryKey},
    {SDLK_AC_BACK, Key::Back, kSecondaryKey},
    {SDLK_RETURN, Key::Confirm, kPrimaryKey},
    {SDLK_SPACE, Key::Confirm, kSecondaryKey},
    {SDLK_TAB, Key::CycleChoice, kPrimaryKey},
    {SDLK_q, Key::CycleChoice, kSecondaryKey},
    {SDLK_e, Key::Plant, kPrimaryKey},
    {SDLK_KP_ENTER, Key::Plant, kSecondaryKey},
    {SDLK_F11, Key::Fullscreen, kPrimaryKey},
};

struct ButtonBinding {
  Uint8 button;
  Key key;
  Source source;
};
// The pad's Back button uses kPadDirection only as a second bit, because B already holds Key::Back
// through kPadButton.
constexpr ButtonBinding kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::Confirm, kPadButton},
    {SDL_CONTROLLER_BUTTON_B, Key::Back, kPadButton},
    {SDL_CONTROLLER_BUTTON_BACK, Key::Back, kPadDirection},
    {SDL_CONTROLLER_BUTTON_X, Key::Plant, kPadButton},
    {SDL_CONTROLLER_BUTTON_Y, Key::CycleChoice, kPadButton},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up, kPadDirection},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down, kPadDirection},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left, kPadDirection},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right, kPadDirection},
};

float Axis(Sint16 value) {
  // Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp. Values
  // inside the dead zone become 0 and the rest pass unscaled: 6000 gives about 0.18 and so 0,
  // while 8000 gives about 0.24 and stays.
  const float v = std::max(-1.f, static_cast<float>(value) / 32767.f);
  return std::fabs(v) < kStickDeadZone ? 0.f : v;
}
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options) {
  // Phones: landscape only. Fingers arrive as finger events; the mouse events SDL makes up from
  // touches are ignored below, and no touches are made up from the mouse (it is pointer 0).
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Android: the game's thread keeps running while the app is in the background (it only waits
  // for events then), so it sees "will enter background" in order and saves before the system
  // may end it, instead of being stopped inside SDL's event pump until it comes back.
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("cannot start the display: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::shared_ptr<SDL_Window> window(
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags),
      [](SDL_Window* w) {
        // shared_ptr calls its deleter even for a null pointer, so a failed SDL_CreateWindow also
        // ends up here.
        if (w != nullptr) SDL_DestroyWindow(w);
      });
  if (window == nullptr) {
    Log::Error(std::string("cannot open the game window: ") + SDL_GetError());
  }
  // No device is tried without a window, so both failures meet in the one cleanup below.
  auto device = window == nullptr
                    ? nullptr
                    : SdlRenderDevice::CreateForWindow(window, options.software, options.vsync);
  if (!device) {
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  auto gameWindow =
      std::unique_ptr<GameWindow>(new GameWindow(std::move(window), std::move(device)));
  gameWindow->fullscreen_ = options.fullscreen;
  // The constructor already ran this, but with fullscreen_ still false; the second run hands
  // Screen the requested state.
  gameWindow->UpdateScreen();
  return gameWindow;
}

GameWindow::GameWindow(std::shared_ptr<SDL_Window> window, std::unique_ptr<SdlRenderDevice> device)
    : window_(std::move(window)), device_(std::move(device)) {
  UpdateScreen();
}

GameWindow::~GameWindow() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  // The renderer draws in the window, so it goes first, and both go before the video subsystem is
  // shut down.
  device_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void GameWindow::UpdateScreen() {
  const Vec2 pixels = device_->OutputSize();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  const Vec2 points{static_cast<float>(w), static_cast<float>(h)};
  Screen::SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  // A window 1280 points wide with 2560 pixels of output has density 2. A width of 0 would divide
  // by zero, so it falls back to 1.
  Screen::SetPixelDensity(points.x > 0.f ? pixels.x / points.x : 1.f);
  Screen::SetFullscreen(fullscreen_);
}

void GameWindow::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

Vec2 GameWindow::ToPixels(int x, int y) const {
  const float density = Screen::PixelDensity();
  return {static_cast<float>(x) * density, static_cast<float>(y) * density};
}

// Ids are not reused: Input keeps a lifted pointer until EndFrame, so a new touch in the same
// frame must not share its number. An Up forgets the finger but still returns its id, which the
// caller needs for the release.
PointerId GameWindow::FingerPointer(std::int64_t touch, std::int64_t finger, FingerStep step) {
  for (auto it = fingers_.begin(); it != fingers_.end(); ++it) {
    if (it->touch == touch && it->finger == finger) {
      const PointerId id = it->pointer;
      if (step == FingerStep::Up) fingers_.erase(it);
      return id;
    }
  }
  // A finger known only from now: one that touched while the app was away moves or lifts as a
  // pointer Input does not hold, so it changes nothing.
  const PointerId id = nextFinger_++;
  if (step == FingerStep::Down) fingers_.push_back({touch, finger, id});
  return id;
}

void GameWindow::SetKey(Input& input, Key key, bool down, int source) {
  unsigned& held = sources_[static_cast<std::size_t>(key)];
  // W sets bit 0 and the up arrow bit 1, so held is 3; releasing W leaves 2, which is not 0, and
  // Key::Up stays down.
  const unsigned bit = 1u << source;
  held = down ? (held | bit) : (held & ~bit);
  input.SetKey(key, held != 0);
}

GameWindow::Events GameWindow::Pump(Input& input, int waitMs) {
  Events events;
  SDL_Event e;
  bool first = true;
  // Only the first fetch may block, and only with a positive waitMs; a timeout ends the loop.
  // Later rounds poll, so the pump returns as soon as the queue is empty.
  while (first && waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0) {
    first = false;
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        events.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        // One departure can arrive as several events, such as minimised and focus lost; away_ lets
        // only the first be reported.
        if (!away_) events.wentAway = true;
        away_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (away_) events.cameBack = true;
        away_ = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!away_) events.wentAway = true;
            away_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (away_) events.cameBack = true;
            away_ = false;
            UpdateScreen();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreen();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A repeat changes nothing about what is held, and would flip fullscreen again and again
        // while F11 stays down.
        if (e.key.repeat != 0) break;
        const bool down = e.type == SDL_KEYDOWN;
        for (const KeyBinding& b : kKeys) {
          if (b.code == e.key.keysym.sym) SetKey(input, b.key, down, b.source);
        }
        if (down && e.key.keysym.sym == SDLK_F11) {
          fullscreen_ = !fullscreen_;
          SetFullscreen(fullscreen_);
          UpdateScreen();
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          input.PressPointer(ToPixels(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          // Moves first, so that the release happens where the button was lifted.
          input.MovePointer(ToPixels(e.button.x, e.button.y));
          input.ReleasePointer();
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.MovePointer(ToPixels(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already pointer 0
        // Finger positions are fractions of the window; the game counts device pixels.
        const Vec2 at{e.tfinger.x * static_cast<float>(Screen::Width()),
                      e.tfinger.y * static_cast<float>(Screen::Height())};
        const bool up = e.type == SDL_FINGERUP;
        const PointerId id = FingerPointer(e.tfinger.touchId, e.tfinger.fingerId,
                                           e.type == SDL_FINGERDOWN ? FingerStep::Down
                                           : up                     ? FingerStep::Up
                                                                    : FingerStep::Move);
        if (e.type == SDL_FINGERDOWN) {
          input.PressPointer(id, at);
        } else {
          input.MovePointer(id, at);
          if (up) input.ReleasePointer(id);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, as SDL_GameControllerOpen expects; in the removal event it
        // is the joystick's instance id, hence the comparison there.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
          controllers_.push_back(c);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            // No more axis events come from a pad that is gone, so its last tilt would otherwise
            // stay in MoveDirection. The break that follows is needed because erase invalidates
            // the iterator.
            input.gamepadStick = {};
            break;
          }
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input.gamepadStick.x = Axis(e.caxis.value);
        // SDL counts down as positive, while MoveDirection adds 1 to y for up.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) input.gamepadStick.y = -Axis(e.caxis.value);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        for (const ButtonBinding& b : kButtons) {
          if (b.button == e.cbutton.button) {
            SetKey(input, b.key, e.type == SDL_CONTROLLERBUTTONDOWN, b.source);
          }
        }
        break;
      default:
        break;
    }
  }
  // Runs once the queue is empty, so it also covers presses that followed the departure within the
  // same pump; away_ may already be false again here.
  if (events.wentAway) {
    // A finger or button held when the app left is not held when it returns, and lifting it
    // elsewhere clicks nothing.
    input.CancelPointers();
    fingers_.clear();
    for (std::size_t k = 0; k < sources_.size(); ++k) {
      // The bits have to go too: one left over would keep the key held after another source
      // presses and releases it.
      sources_[k] = 0;
      input.SetKey(static_cast<Key>(k), false);
    }
  }
  return events;
}
