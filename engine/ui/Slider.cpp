/*
 * Holds a number within a range and converts between it, a 0 to 1 fraction and positions on
 * screen. A pointer press or drag becomes a fraction along the track, then goes through
 * SetNormalizedValue and SetValue, which reports a change. UpdateVisuals goes the other way, from
 * the value to the anchors of the fill and handle.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "ui/UIRect.h"

// UI rects keep which of these lie on their objects.
Slider::Slider() {
  UIRect::LayoutComponentsChanged();
}

Slider::~Slider() {
  UIRect::LayoutComponentsChanged();
}

float Slider::Clamp(float value) const {
  // The limits may be given in either order, but std::clamp needs them sorted.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float value) {
  // Compares with the clamped old value, so a stored value that now lies outside the limits does
  // not count as a change by itself.
  const float before = Value();
  value_ = Clamp(value);
  if (value_ != before && onValueChanged) onValueChanged(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp(value);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0.f;
  return math::Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(math::Lerp(minValue, maxValue, math::Clamp01(normalized)));
}

namespace {
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
bool Vertical(SliderDirection d) {
  return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
float& Axis(Vec2& v, bool vertical) {
  return vertical ? v.y : v.x;
}
}  // namespace

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool vertical = Vertical(direction);
  const bool reversed = Reversed(direction);
  if (UIRect* fill = fillRect.Get()) {
    // At 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7.
    Axis(fill->anchorMin, vertical) = reversed ? 1.f - n : 0.f;
    Axis(fill->anchorMax, vertical) = reversed ? 1.f : n;
    fill->Sync();
  }
  if (UIRect* handle = handleRect.Get()) {
    const float at = reversed ? 1.f - n : n;
    Axis(handle->anchorMin, vertical) = at;
    Axis(handle->anchorMax, vertical) = at;
    handle->Sync();
  }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  // The track is the fill's parent, else the handle's parent, else the slider's own rectangle.
  UIRect* area = nullptr;
  if (UIRect* fill = fillRect.Get()) area = fill->ParentRect();
  if (area == nullptr) {
    if (UIRect* handle = handleRect.Get()) area = handle->ParentRect();
  }
  if (area == nullptr) area = Object().Get<UIRect>();
  if (area == nullptr) return;
  (void)area->WorldCorners();  // brings the chain's layout up to date
  const Vec2 local = area->GetTransform().InverseTransformPoint(screenPoint);
  const Rect r = area->GetRect();
  const bool vertical = Vertical(direction);
  const float extent = vertical ? r.height : r.width;
  if (extent <= 0.f) return;
  // In an area 200 wide that starts at -100, a local x of -50 gives 0.25, or 0.75 once reversed.
  float n = vertical ? (local.y - r.y) / extent : (local.x - r.x) / extent;
  n = math::Clamp01(n);
  if (Reversed(direction)) n = 1.f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  SetFromPointer(event.position);
}

void Slider::OnPointerDrag(const PointerEvent& event) {
  SetFromPointer(event.position);
}
