/*
 * Holds the state of keys and pointers for one frame: events change it, the game reads it, and
 * EndFrame then wipes what happened only in that frame. Each press, move, release or cancel of a
 * pointer ends in MirrorPrimary, which copies the primary pointer into the single-pointer fields.
 */
#include "platform/Input.h"

#include <algorithm>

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
  // Up and Right give (1, 1), shortened to about (0.71, 0.71); a half-tilted stick keeps its
  // smaller length.
  if (d.LengthSquared() > 1.f) d = d.Normalized();
  return d;
}

Pointer* Input::Find(PointerId id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const Pointer* Input::FindPointer(PointerId id) const {
  for (const Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void Input::MirrorPrimary() {
  if (const Pointer* p = FindPointer(primary_)) {
    pointerPosition = p->position;
    pointerDown = p->down;
    pointerPressed = p->pressed;
    pointerReleased = p->released;
  }
}

void Input::PressPointer(PointerId id, Vec2 at) {
  const bool anyHeld =
      std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.down; });
  Pointer* p = Find(id);
  if (p == nullptr) {
    pointers_.push_back(Pointer{id, at, false, false, false, false});
    p = &pointers_.back();
  }
  p->position = at;
  if (!p->down) p->pressed = true;
  p->down = true;
  // A second finger does not take over while another pointer is held.
  if (!anyHeld) primary_ = id;
  MirrorPrimary();
}

void Input::MovePointer(PointerId id, Vec2 to) {
  if (Pointer* p = Find(id)) {
    p->position = to;
  } else if (id == kMouse) {
    // The mouse moves without a button held (hovering): it is known, but not held.
    pointers_.push_back(Pointer{id, to, false, false, false, false});
  }
  MirrorPrimary();
}

void Input::ReleasePointer(PointerId id) {
  if (Pointer* p = Find(id); p != nullptr && p->down) {
    // The entry stays until EndFrame, so the game can still see the lift in this frame.
    p->released = true;
    p->down = false;
  }
  MirrorPrimary();
}

void Input::CancelPointers() {
  for (Pointer& p : pointers_) {
    if (!p.down) continue;
    p.down = false;
    p.released = true;
    p.cancelled = true;
  }
  MirrorPrimary();
}

void Input::EndFrame() {
  // Fingers that were lifted are gone; the mouse stays, for its position.
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const Pointer& p) { return !p.down && p.id != kMouse; }),
                  pointers_.end());
  for (Pointer& p : pointers_) {
    p.pressed = false;
    p.released = false;
    p.cancelled = false;
  }
  // The primary finger may have been removed above. pointerPosition is left alone, so it keeps the
  // last place touched.
  if (FindPointer(primary_) == nullptr) primary_ = kMouse;
  pointerPressed = false;
  pointerReleased = false;
  pressed_.fill(false);
}
