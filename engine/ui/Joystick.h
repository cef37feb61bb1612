#pragma once

#include <functional>

#include "core/Ref.h"
#include "ui/Selectable.h"

class UIRect;

enum class JoystickMode {
  Fixed,     // the base stays where it was placed; a press anywhere in the area steers
  Floating,  // the base jumps to where the thumb lands in the area and goes back on release
};

// The on-screen joystick. Its object's rectangle is the drag area; `background` is the base ring
// and `knob` (a child of the base) follows the thumb. Every frame it works out a direction (each
// axis -1..1, y up, length at most 1): from a drag that started in the area, else from the
// movement keys and the gamepad's stick (Input::MoveDirection), and reports it to `onMove`. While
// it is not usable the direction is zero and the knob rests at the centre.
class Joystick final : public Selectable {
 public:
  Joystick();
  ~Joystick() override;

  Ref<UIRect> background;
  Ref<UIRect> knob;
  JoystickMode mode = JoystickMode::Floating;
  // How far the knob may travel, as a fraction of the base's radius.
  float handleRange = 1.f;
  // Directions shorter than this count as zero.
  float deadZone = 0.f;
  bool acceptKeys = true;
  std::function<void(Vec2)> onMove;

  [[nodiscard]] Vec2 Direction() const { return direction_; }
  [[nodiscard]] bool IsDragging() const { return dragging_; }

  // Works out this frame's direction, moves the knob and reports (the UI system calls it once a
  // frame after handling the pointer).
  void Report();

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event, bool over) override;
  void OnPointerCancel() override;

 private:
  void Steer(Vec2 screenPoint);
  void Release();

  Vec2 direction_{};
  Vec2 dragDirection_{};
  Vec2 restPosition_{};
  bool hasRest_ = false;
  bool dragging_ = false;
};
