#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "render/SdlRenderDevice.h"

struct _SDL_GameController;
struct SDL_Window;

// The game's window and its input: turns SDL's events into the engine's Input state (every finger
// its own pointer, the mouse as pointer 0, WASD and arrows, a gamepad's left stick and buttons,
// Escape or the phone's back key as the back key), follows resizes and high-DPI scaling into
// Screen, toggles fullscreen on F11, and tells when the app goes away (minimised, to the background
// on a phone, or the window lost the focus) and comes back.
class GameWindow {
 public:
  struct Events {
    bool quit = false;      // the window was closed or the system asked the app to end
    bool wentAway = false;  // minimised or sent to the background this pump
    bool cameBack = false;  // shown again
  };

  struct Options {
    std::string title = "Cindervale";
    int width = 1280;  // window points
    int height = 720;
    bool fullscreen = false;
    bool software = false;  // SDL's software renderer even when a GPU is there
    bool vsync = true;
  };

  // Initialises SDL's video, events and game controllers, opens the window and a render device
  // drawing in it; nullptr (and a logged error) when there is no display.
  static std::unique_ptr<GameWindow> Open(const Options& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles every waiting event (waiting up to `waitMs` for the first one while away).
  Events Pump(Input& input, int waitMs = 0);
  [[nodiscard]] SdlRenderDevice& Device() { return *device_; }
  [[nodiscard]] bool Away() const { return away_; }

 private:
  GameWindow(std::shared_ptr<SDL_Window> window, std::unique_ptr<SdlRenderDevice> device);
  void UpdateScreen();
  void SetFullscreen(bool fullscreen);
  void SetKey(Input& input, Key key, bool down, int source);
  Vec2 ToPixels(int x, int y) const;
  // The pointer of a finger: numbered from 1 while it touches (SDL's finger ids start at 0 on
  // some systems, and the mouse is 0).
  enum class FingerStep { Down, Move, Up };
  PointerId FingerPointer(std::int64_t touch, std::int64_t finger, FingerStep step);

  struct Finger {
    std::int64_t touch = 0;
    std::int64_t finger = 0;
    PointerId pointer = 0;
  };
  std::vector<Finger> fingers_;
  PointerId nextFinger_ = 1;

  std::shared_ptr<SDL_Window> window_;
  std::unique_ptr<SdlRenderDevice> device_;
  std::vector<_SDL_GameController*> controllers_;
  // Which physical sources hold each key (bit per source), so releasing W while Up is held still
  // leaves the spy walking up.
  std::array<unsigned, static_cast<std::size_t>(Key::Count)> sources_{};
  bool away_ = false;
  bool fullscreen_ = false;
};
