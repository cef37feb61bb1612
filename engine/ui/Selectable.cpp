/*
 * Cancels a held press when its widget is disabled, clearing the flags first.
 */
#include "ui/Selectable.h"

void Selectable::OnDisable() {
  if (pressed_) {
    pressed_ = false;
    heldOver_ = false;
    OnPointerCancel();
  }
}
