#pragma once

#include <cmath>
#include <concepts>
#include <functional>
#include <optional>
#include <utility>

#include "core/Math.h"
#include "tween/PropertyTween.h"

// How a value type is blended between two ends, and what snapping to whole units means for it.
template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  static float Snap(float v) { return std::round(v); }
};

template <>
struct TweenValueTraits<int> {
  // In double, so large counters blend without float rounding; halves round away from zero.
  static int Lerp(int a, int b, float t) {
    const double v = a + (static_cast<double>(b) - a) * static_cast<double>(t);
    return static_cast<int>(std::lround(v));
  }
  static int Snap(int v) { return v; }
};

template <>
struct TweenValueTraits<Vec2> {
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
  static Vec2 Snap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
};

template <>
struct TweenValueTraits<Color> {
  static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
  static Color Snap(Color v) { return v; }
};

// The value types a tween can run on: float, int, Vec2, Color (add a traits specialisation for
// more).
template <class T>
concept Tweenable = requires(T a, T b, float t) {
  { TweenValueTraits<T>::Lerp(a, b, t) } -> std::convertible_to<T>;
  { TweenValueTraits<T>::Snap(a) } -> std::convertible_to<T>;
};

namespace tween_detail {

// A tween of a value read through a getter and written through a setter.
template <Tweenable T>
class ValueTween final : public PropertyTween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(TweenSystem& system, Getter getter, Setter setter, T end, float seconds)
      : PropertyTween(system, seconds, kDefaultEase),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end),
        start_(end) {}

  // A fixed start instead of the value read when the tween starts.
  std::optional<T> from;
  // For an end that depends on the start (the shorter turn of a rotation).
  std::function<T(const T& start)> endFromStart;

 private:
  void Startup() override {
    if (from) {
      start_ = *from;
    } else if (getter_) {
      start_ = getter_();
    }
    if (endFromStart) end_ = endFromStart(start_);
  }
  void Show(float eased) override {
    T v = TweenValueTraits<T>::Lerp(start_, end_, eased);
    if (snapping) v = TweenValueTraits<T>::Snap(v);
    if (setter_) setter_(v);
  }

  Getter getter_;
  Setter setter_;
  T end_;
  T start_;
};

}  // namespace tween_detail
