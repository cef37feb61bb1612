#pragma once

#include "core/Component.h"
#include "ui/PointerEvent.h"

// A widget that takes the pointer: buttons, sliders and the joystick. The UI system sends a press
// to the topmost selectable under the pointer (or to the nearest one above the topmost graphic
// there), keeps sending drags to it until release, and sends nothing while it is not usable.
// One pointer (finger) holds a widget at a time; other fingers pressing it are ignored.
class Selectable : public Component {
 public:
  // Usable or not: a widget that is not usable ignores the pointer and looks dimmed.
  bool interactable = true;

  [[nodiscard]] bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  [[nodiscard]] bool IsPressed() const { return pressed_; }
  // Pressed, and the pointer holding it is over it now (a finger that slid off a button leaves
  // it pressed but not over: it shows up again and lifting there does not click).
  [[nodiscard]] bool IsHeldOver() const { return pressed_ && heldOver_; }

  // Pointer callbacks (the UI system calls them; `over` tells whether the release happened over
  // the widget).
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/, bool /*over*/) {}
  // The press ended without a release: the widget was disabled, hidden or made unusable.
  virtual void OnPointerCancel() {}

  void OnDisable() override;

 private:
  friend class UISystem;
  bool pressed_ = false;
  bool heldOver_ = false;
};
