/*
 * Makes shakes and sequences on the current runtime's tween system and passes the calls that end
 * or query tweens on to it. Settings such as snapping and target are written before Start, so the
 * system never sees a half-configured shake.
 */
#include "tween/Tweens.h"

#include "tween/SequenceTimeline.h"

namespace Tweens {

Tween Shake(TweenTarget target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
            float seconds, Vec2 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
  TweenSystem& system = TweenSystem::Current();
  auto shake =
      std::make_shared<tween_detail::ShakeTween>(system, std::move(getter), std::move(setter),
                                                 seconds, strength, vibrato, randomness, fadeOut);
  shake->snapping = snapping;
  shake->target = std::move(target);
  // The system's list takes shared ownership here. The returned handle is weak, so without this
  // the shake would be destroyed when the function returns.
  system.Start(shake);
  return Tween(shake);
}

TweenSequence Sequence() {
  TweenSystem& system = TweenSystem::Current();
  auto sequence = std::make_shared<tween_detail::SequenceTimeline>(system);
  system.Start(sequence);
  return TweenSequence(sequence);
}

int Kill(const TweenTarget& target, bool complete) {
  return TweenSystem::Current().Kill(target, complete);
}

int Complete(const TweenTarget& target, bool withCallbacks) {
  return TweenSystem::Current().Complete(target, withCallbacks);
}

int KillAll(bool complete) {
  return TweenSystem::Current().KillAll(complete);
}

bool IsTweening(const TweenTarget& target) {
  return TweenSystem::Current().IsTweening(target);
}

}  // namespace Tweens
