#pragma once

#include <functional>
#include <vector>

#include "core/Math.h"
#include "tween/PropertyTween.h"

namespace tween_detail {

// Shakes a 2D value around the value it has when the shake starts and ends exactly there.
//
// The shake visits max(2, round(vibrato x duration)) points at equal intervals, the last being
// the start itself. Each other point lies at `strength` (per axis) in a direction turned about
// half a circle from the previous one, give or take `randomness` degrees; with fade-out the
// distance shrinks linearly towards the end. The directions are drawn from the engine's random
// source when the shake starts, in this order: the first direction Float(0, 360), then one
// Float(-randomness, randomness) per further point (randomness clamped to [0, 180]).
class ShakeTween final : public PropertyTween {
 public:
  using Getter = std::function<Vec2()>;
  using Setter = std::function<void(Vec2)>;

  ShakeTween(TweenSystem& system, Getter getter, Setter setter, float seconds, Vec2 strength,
             int vibrato, float randomness, bool fadeOut);

  [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }

 private:
  void Startup() override;
  void Show(float eased) override;

  Getter getter_;
  Setter setter_;
  Vec2 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  Vec2 start_{};
  std::vector<Vec2> points_;  // offsets from the start, in visiting order; the last is zero
};

}  // namespace tween_detail
