#pragma once

#include <functional>

#include "core/Math.h"
#include "ui/Selectable.h"

// How a button shows that it is held down or not usable.
enum class ButtonFeedback { None, Tint, Scale, TintAndScale };

// A button: a release over it, after a press on it, calls `onClick` (an operation without
// arguments). While it is not usable it ignores the pointer and draws with `disabledTint`.
// Feedback applies when drawing only: the object's own colour and scale (which tweens may be
// animating) are left alone.
class Button final : public Selectable {
 public:
  Button();
  ~Button() override;

  std::function<void()> onClick;
  ButtonFeedback feedback = ButtonFeedback::TintAndScale;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledTint{0.62f, 0.62f, 0.62f, 0.75f};
  float pressedScale = 0.93f;

  // Clicks from code (the autoplay bot, tests, the back key): calls `onClick` only when usable.
  // Returns whether it was called.
  bool Click();

  // Tint and scale to draw this button and its children with now.
  [[nodiscard]] Color FeedbackTint() const;
  [[nodiscard]] float FeedbackScale() const;

  void OnPointerUp(const PointerEvent& event, bool over) override;
};
