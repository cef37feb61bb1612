/*
 * Shakes a Vec2 along a path of random offsets. Startup reads the start value and draws the path
 * once, and Show then only interpolates along it, so the same progress gives the same offset when
 * a tween is rewound or looped.
 */
#include "tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"

namespace tween_detail {

// The linear ease gives each point an equal share of the time. A vibrato of 0 or less still gets
// two points, one swing out and the way back.
ShakeTween::ShakeTween(TweenSystem& system, Getter getter, Setter setter, float seconds,
                       Vec2 strength, int vibrato, float randomness, bool fadeOut)
    : PropertyTween(system, seconds, Ease::Linear),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::max(0, vibrato)),
      randomness_(std::clamp(randomness, 0.f, 180.f)),
      fadeOut_(fadeOut) {}

void ShakeTween::Startup() {
  start_ = getter_ ? getter_() : Vec2{};
  const int count =
      std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato_) * duration)));
  points_.assign(static_cast<std::size_t>(count), Vec2{});
  float angle = Random::Float(0.f, 360.f);
  // The last point is left at the zero from assign. With 5 points and fade-out the others reach 1,
  // 0.75, 0.5 and 0.25 of the strength.
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) angle += 180.f + Random::Float(-randomness_, randomness_);
    const float reach =
        fadeOut_ ? 1.f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.f;
    const float r = angle * math::kDeg2Rad;
    points_[static_cast<std::size_t>(i)] = {std::cos(r) * strength_.x * reach,
                                            std::sin(r) * strength_.y * reach};
  }
}

void ShakeTween::Show(float eased) {
  if (points_.empty()) return;
  const auto count = static_cast<int>(points_.size());
  const float along = std::clamp(eased, 0.f, 1.f) * static_cast<float>(count);
  // With 5 points, progress 0.5 is 2.5 along: halfway from point 1 to point 2. At progress 1 the
  // min keeps the segment at 4 and `within` becomes 1, which shows the last point.
  const int segment = std::min(count - 1, static_cast<int>(along));
  const float within = std::clamp(along - static_cast<float>(segment), 0.f, 1.f);
  const Vec2 from = segment == 0 ? Vec2{} : points_[static_cast<std::size_t>(segment - 1)];
  const Vec2 to = points_[static_cast<std::size_t>(segment)];
  Vec2 v = start_ + Vec2::Lerp(from, to, within);
  if (snapping) v = {std::round(v.x), std::round(v.y)};
  if (setter_) setter_(v);
}

}  // namespace tween_detail
