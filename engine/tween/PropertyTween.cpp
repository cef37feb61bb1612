/*
 * Turns a moment of a tween's own time into a shown value: GotoTime takes off the delay,
 * ProgressAt folds the loops into one progress, and the subclass writes it eased.
 */
#include "tween/PropertyTween.h"

#include <algorithm>

namespace tween_detail {

void PropertyTween::GotoTime(double t, bool callbacks) {
  t = std::clamp(t, 0.0, TotalLength());
  SetOwnTime(t);
  if (!Alive()) return;
  const double p = t - std::max(0.f, delay);
  float progress = 0.f;
  if (p < 0.0) {
    // Still waiting; only a sequence rewinding into the delay brings a started tween here.
    if (!Started()) return;
  } else {
    if (!Started()) {
      MarkStarted();
      Startup();
    }
    progress = ProgressAt(p);
  }
  Show(Eased(progress));
  FireUpdate(callbacks);
  UpdateCompletion(callbacks);
}

float PropertyTween::ProgressAt(double p) const {
  const bool evenYoyo = loopType == LoopType::Yoyo && !Endless() && loops % 2 == 0;
  // An even count of yoyo loops ends back at the start, so a tween without length shows 0 then.
  if (duration <= 0.f) return evenYoyo ? 0.f : 1.f;
  const LoopPosition at = LoopAt(p, duration, loops);
  float f = static_cast<float>(at.local / duration);
  // Odd loops run back: 0.5 s into loop 1 of a 2 s tween gives 0.25, mirrored to 0.75.
  if (loopType == LoopType::Yoyo && at.loop % 2 == 1) f = 1.f - f;
  return f;
}

}  // namespace tween_detail
