#include "ui/Selectable.h"

void Selectable::OnDisable() {
  if (pressed_) {
    pressed_ = false;
    OnPointerCancel();
  }
}
