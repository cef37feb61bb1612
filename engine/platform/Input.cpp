#include "platform/Input.h"

Input& Input::Get() {
  static Input input;
  return input;
}

Vec2 Input::MoveDirection() const {
  Vec2 d{};
  if (Held(Key::Up)) d.y += 1.f;
  if (Held(Key::Down)) d.y -= 1.f;
  if (Held(Key::Right)) d.x += 1.f;
  if (Held(Key::Left)) d.x -= 1.f;
  d += gamepadStick;
  if (d.LengthSquared() > 1.f) d = d.Normalized();
  return d;
}

void Input::PressPointer(Vec2 at) {
  pointerPosition = at;
  if (!pointerDown) pointerPressed = true;
  pointerDown = true;
}

void Input::ReleasePointer() {
  if (pointerDown) pointerReleased = true;
  pointerDown = false;
}

void Input::EndFrame() {
  pointerPressed = false;
  pointerReleased = false;
  pressed_.fill(false);
}
