#pragma once

#include <functional>

// How a tween's progress in time (0 at its start, 1 at its end) maps to the share of the way it
// has covered. The curves are the usual ones of UI animation; In starts slowly, Out ends slowly.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Every tween eases so unless it is told otherwise; sequences and shakes run their own timeline
// linearly (their parts carry their own eases).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// A custom curve: 0 at 0 and 1 at 1; it may leave [0, 1] in between (overshoot).
using EaseFunction = std::function<float(float)>;

// The share of the way covered at progress `t` (clamped to [0, 1]).
[[nodiscard]] float EaseValue(Ease ease, float t);
