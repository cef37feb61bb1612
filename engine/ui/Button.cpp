/*
 * Turns a release over the button into a guarded `onClick`, and works out the drawn tint and scale
 * from the current press state on each call instead of storing them.
 */
#include "ui/Button.h"

#include "ui/UIRect.h"

// UI rects keep which of these lie on their objects.
Button::Button() {
  UIRect::LayoutComponentsChanged();
}

Button::~Button() {
  UIRect::LayoutComponentsChanged();
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  // An unset `onClick` still counts as a click: the result tells that the button was usable.
  if (onClick) onClick();
  return true;
}

Color Button::FeedbackTint() const {
  if (feedback != ButtonFeedback::Tint && feedback != ButtonFeedback::TintAndScale) {
    return Color::White();
  }
  if (!IsInteractable()) return disabledTint;
  return IsHeldOver() ? pressedTint : Color::White();
}

float Button::FeedbackScale() const {
  if (feedback != ButtonFeedback::Scale && feedback != ButtonFeedback::TintAndScale) return 1.f;
  return IsHeldOver() && IsInteractable() ? pressedScale : 1.f;
}

void Button::OnPointerUp(const PointerEvent& /*event*/, bool over) {
  if (over) Click();
}
