#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "core/Math.h"
#include "tween/ShakeTween.h"
#include "tween/Tween.h"
#include "tween/TweenSequence.h"
#include "tween/TweenSystem.h"
#include "tween/TweenTarget.h"
#include "tween/ValueTween.h"

// Making tweens, and ending all tweens of a target. Every function works on the tween system of
// the current runtime (TweenSystem::Current()).
//
// "Tween X to v over t s": Tweens::To(target, getter, setter, v, t) reads X through the getter when
// the tween starts (after its delay) and writes every frame through the setter, with the default
// ease (out-quad) unless SetEase says otherwise. The target is what the tween animates: the tween
// ends quietly once it is destroyed, and Kill/Complete(target) reach all tweens made with it.
//
// Shortcuts for a widget or a renderer are thin functions over To, with the component itself as
// the target, for example in the UI module:
//
//   Tween DoFade(Image& image, float alpha, float seconds) {
//     return Tweens::To(image, [&image] { return image.Alpha(); },
//                       [&image](float a) { image.SetAlpha(a); }, alpha, seconds);
//   }
//
// The getter and setter may hold plain references to the target and to things it owns: they are
// never called after the target is gone. A scene object and each of its components are separate
// targets, so "complete every tween of the slider's rectangle" leaves the slider's value tween
// alone when each was made with its own component. Transform shortcuts (TransformTweens.h) use
// the scene object as the target.
namespace Tweens {

template <Tweenable T>
Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float seconds) {
  TweenSystem& system = TweenSystem::Current();
  auto tween = std::make_shared<tween_detail::ValueTween<T>>(system, std::move(getter),
                                                             std::move(setter), end, seconds);
  tween->target = std::move(target);
  system.Start(tween);
  return Tween(tween);
}

// A plain value from `from` to `to`, written through the setter (nothing is read).
template <Tweenable T>
Tween FromTo(TweenTarget target, T from, T to, std::type_identity_t<std::function<void(T)>> setter,
             float seconds) {
  TweenSystem& system = TweenSystem::Current();
  auto tween = std::make_shared<tween_detail::ValueTween<T>>(system, nullptr, std::move(setter), to,
                                                             seconds);
  tween->from = from;
  tween->target = std::move(target);
  system.Start(tween);
  return Tween(tween);
}

// Shakes a 2D value for `seconds` and ends on the value it had when the shake started (see
// ShakeTween for the path and the random draws). `vibrato`: points visited per second;
// `randomness`: degrees (0 to 180) by which each turn may differ from a half turn.
Tween Shake(TweenTarget target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
            float seconds, Vec2 strength, int vibrato = 10, float randomness = 90.f,
            bool snapping = false, bool fadeOut = true);

// An empty sequence, running from this frame on (see TweenSequence).
TweenSequence Sequence();

// All running tweens and sequences made with `target`. Kill ends them where they stand (with
// `complete`, each is first completed with its callbacks); Complete sends each to its end.
// Each returns the number of tweens ended.
int Kill(const TweenTarget& target, bool complete = false);
int Complete(const TweenTarget& target, bool withCallbacks = true);
int KillAll(bool complete = false);
[[nodiscard]] bool IsTweening(const TweenTarget& target);

}  // namespace Tweens
