#pragma once

#include <functional>

#include "core/Ref.h"
#include "ui/Selectable.h"

class UIRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value in [minValue, maxValue] shown by a fill rectangle that stretches from the start to the
// value and a handle placed at the value (either may be absent). Dragging on the slider sets the
// value from the pointer when it is usable; bars that only display (the alert level, hearts) are
// simply made not usable or given no handle.
class Slider final : public Selectable {
 public:
  Slider();
  ~Slider() override;

  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<UIRect> fillRect;
  Ref<UIRect> handleRect;
  // Called with the new value whenever SetValue or a drag changes it.
  std::function<void(float)> onValueChanged;

  [[nodiscard]] float Value() const { return Clamp(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  [[nodiscard]] float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  // Places the fill and handle for the current value (the UI system does it before drawing).
  void UpdateVisuals();

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;

 private:
  [[nodiscard]] float Clamp(float value) const;
  void SetFromPointer(Vec2 screenPoint);
  float value_ = 0.f;
};
