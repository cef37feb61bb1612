/*
 * Turns a drag on the stick, or the movement keys when nothing drags it, into a direction passed
 * to onMove. The pointer handlers only store a drag direction through Steer, or clear it through
 * Release. Report then picks the source, applies the dead zone, places the knob and calls onMove,
 * so a drag has no effect until Report runs.
 */
#include "ui/Joystick.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "platform/Input.h"
#include "ui/UIRect.h"

// UI rects keep which of these lie on their objects.
Joystick::Joystick() {
  UIRect::LayoutComponentsChanged();
}

Joystick::~Joystick() {
  UIRect::LayoutComponentsChanged();
}

namespace {
// Centre and radius (screen pixels) of a rectangle as drawn now.
void CircleOf(UIRect& rect, Vec2& centre, Vec2& radius) {
  const auto c = rect.WorldCorners();
  centre = (c[0] + c[2]) * 0.5f;
  radius = {Vec2::Distance(c[0], c[3]) * 0.5f, Vec2::Distance(c[0], c[1]) * 0.5f};
}
}  // namespace

void Joystick::OnPointerDown(const PointerEvent& event) {
  dragging_ = true;
  if (mode == JoystickMode::Floating) {
    if (UIRect* base = background.Get()) {
      // Saved once, so a second press without a release cannot record the moved base as its rest
      // position.
      if (!hasRest_) {
        restPosition_ = base->AnchoredPosition();
        hasRest_ = true;
      }
      (void)base->WorldCorners();
      base->GetTransform().SetPosition(event.position);
    }
  }
  Steer(event.position);
}

void Joystick::OnPointerDrag(const PointerEvent& event) {
  if (dragging_) Steer(event.position);
}

void Joystick::OnPointerUp(const PointerEvent& /*event*/, bool /*over*/) {
  Release();
}

void Joystick::OnPointerCancel() {
  Release();
}

void Joystick::Steer(Vec2 screenPoint) {
  UIRect* base = background.Get();
  if (base == nullptr) base = Object().Get<UIRect>();
  if (base == nullptr) return;
  Vec2 centre, radius;
  CircleOf(*base, centre, radius);
  // With a radius of 100 pixels and handleRange 0.5, reach is 50: a 25-pixel pull gives length
  // 0.5, and anything past 50 gives 1.
  const float reach = std::max(radius.x, radius.y) * std::max(handleRange, 1e-3f);
  if (reach <= 0.f) {
    dragDirection_ = {};
    return;
  }
  Vec2 d = (screenPoint - centre) / reach;
  if (d.LengthSquared() > 1.f) d = d.Normalized();
  dragDirection_ = d;
}

void Joystick::Release() {
  dragging_ = false;
  dragDirection_ = {};
  if (mode == JoystickMode::Floating && hasRest_) {
    if (UIRect* base = background.Get()) base->SetAnchoredPosition(restPosition_);
  }
}

void Joystick::Report() {
  if (!IsInteractable()) {
    // Ends the drag for good: steering again takes a new press.
    if (dragging_) Release();
    direction_ = {};
  } else if (dragging_) {
    direction_ = dragDirection_;
  } else if (acceptKeys) {
    direction_ = Input::Get().MoveDirection();
  } else {
    direction_ = {};
  }
  // A cut without rescaling: at deadZone 0.2, 0.19 becomes zero and 0.21 stays 0.21.
  if (direction_.Length() < deadZone) direction_ = {};

  if (UIRect* k = knob.Get()) {
    const UIRect* base = background.Get();
    const Vec2 half = base != nullptr ? base->Size() * 0.5f : Vec2{};
    k->SetAnchoredPosition(
        {direction_.x * half.x * handleRange, direction_.y * half.y * handleRange});
  }
  // Zero is reported too, which tells the listener to stop.
  if (onMove) onMove(direction_);
}
