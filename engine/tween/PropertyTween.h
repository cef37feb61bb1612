#pragma once

#include "tween/TweenCore.h"

namespace tween_detail {

// A tween of one property: it reads its start when its delay is over, then shows every moment as
// an eased share of the way from start to end, loop after loop.
class PropertyTween : public TweenCore {
 public:
  using TweenCore::TweenCore;

  void GotoTime(double t, bool callbacks) final;

 protected:
  // Reads the start value (the property's value when the tween starts).
  virtual void Startup() = 0;
  // Writes the value at `eased`: 0 is the start, 1 the end (eases may overshoot).
  virtual void Show(float eased) = 0;

 private:
  [[nodiscard]] float ProgressAt(double p) const;
};

}  // namespace tween_detail
