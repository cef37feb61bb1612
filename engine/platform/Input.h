#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Which pointer: the mouse is 0, each finger on the screen gets its own number for as long as
// it touches.
using PointerId = std::int64_t;

// One pointer (the mouse or a finger) as it is this frame, in screen pixels, origin top-left.
struct Pointer {
  PointerId id = 0;
  Vec2 position{};
  bool down = false;      // held this frame
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  // The touch was taken away by the system (the app left, the window lost the touch): the
  // widget holding it lets go without acting, as if the finger had never been lifted over it.
  bool cancelled = false;
};

// The input state of the current frame, written by the window (or by tests and the autoplay bot)
// before the frame runs.
//
// Every finger is its own pointer, so a thumb on the joystick and another on a button work at
// once. The mouse is pointer 0 and acts as a touch. The fields `pointerPosition` ...
// `pointerReleased` follow the primary pointer: the one that went down while nothing else was
// held (the mouse when nothing touches), for code that only needs one.
class Input {
 public:
  static constexpr PointerId kMouse = 0;

  static Input& Get();

  // The primary pointer, in screen pixels, origin top-left.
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

  // Every pointer held this frame or let go during it, in the order they went down.
  [[nodiscard]] const std::vector<Pointer>& Pointers() const { return pointers_; }
  [[nodiscard]] const Pointer* FindPointer(PointerId id) const;
  [[nodiscard]] PointerId PrimaryPointer() const { return primary_; }

  void PressPointer(PointerId id, Vec2 at);
  void MovePointer(PointerId id, Vec2 to);
  void ReleasePointer(PointerId id);
  // The mouse.
  void PressPointer(Vec2 at) { PressPointer(kMouse, at); }
  void MovePointer(Vec2 to) { MovePointer(kMouse, to); }
  void ReleasePointer() { ReleasePointer(kMouse); }
  // Lets go of every held pointer without a release over anything (see Pointer::cancelled).
  void CancelPointers();

  // Clears the one-frame flags and forgets pointers let go of; called once at the end of each
  // frame by the runtime's owner.
  void EndFrame();
  void Reset() { *this = Input{}; }

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  Pointer* Find(PointerId id);
  void MirrorPrimary();

  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
  std::vector<Pointer> pointers_;
  PointerId primary_ = kMouse;
};
