#pragma once

#include <array>
#include <string>

#include "core/Math.h"

// Keys the game listens to; the window maps its keyboard and gamepad onto these.
enum class Key {
  Up,
  Down,
  Left,
  Right,        // WASD and the arrow keys
  Back,         // Escape, the Android back key, a gamepad's B
  Confirm,      // Enter / Space, a gamepad's A
  CycleChoice,  // Tab / Q: the next bomb or tool
  Plant,        // E / Return on the keypad: the plant button
  Fullscreen,   // F11
  Count
};

// The input state of the current frame, written by the window (or by tests and the autoplay bot)
// before the frame runs. The mouse acts as the primary touch.
class Input {
 public:
  static Input& Get();

  // Pointer (touch) in screen pixels, origin top-left.
  Vec2 pointerPosition{};
  bool pointerDown = false;      // held this frame
  bool pointerPressed = false;   // went down this frame
  bool pointerReleased = false;  // went up this frame
  // A gamepad's left stick, -1..1 each axis, y up.
  Vec2 gamepadStick{};

  [[nodiscard]] bool Held(Key k) const { return held_[Index(k)]; }
  [[nodiscard]] bool Pressed(Key k) const { return pressed_[Index(k)]; }
  void SetKey(Key k, bool down) {
    if (down && !held_[Index(k)]) pressed_[Index(k)] = true;
    held_[Index(k)] = down;
  }
  // Direction from the held movement keys and the gamepad stick, each axis -1..1, y up.
  [[nodiscard]] Vec2 MoveDirection() const;

  void PressPointer(Vec2 at);
  void MovePointer(Vec2 to) { pointerPosition = to; }
  void ReleasePointer();
  // Clears the one-frame flags; called once at the end of each frame by the runtime's owner.
  void EndFrame();
  void Reset() { *this = Input{}; }

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
};
