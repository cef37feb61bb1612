#pragma once

#include "core/Component.h"
#include "ui/PointerEvent.h"

// A widget that takes the pointer: buttons, sliders and the joystick. The UI system sends a press
// to the topmost selectable under the pointer (or to the nearest one above the topmost graphic
// there), keeps sending drags to it until release, and sends nothing while it is not usable.
class Selectable : public Component {
 public:
  // Usable or not: a widget that is not usable ignores the pointer and looks dimmed.
  bool interactable = true;

  [[nodiscard]] bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  [[nodiscard]] bool IsPressed() const { return pressed_; }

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
};
