#pragma once

#include <functional>
#include <memory>

#include "tween/Tween.h"
#include "tween/TweenHandle.h"

// A handle to a sequence: tweens and callbacks laid out on one timeline that plays, loops,
// completes and is killed as one. Make it with Tweens::Sequence(), then place tweens right after
// making them:
//
//   auto blink = Tweens::Sequence();
//   blink.Append(Fade(text, 0.7f, 1.f)).Append(Fade(text, 0.f, 1.f)).SetLoops(kInfiniteLoops);
//
// A placed tween leaves the list of running tweens: only the sequence drives it, and Tweens::Kill
// of its target no longer reaches it (kill or complete the sequence, or give the sequence a
// target). A sequence without a target of its own ends quietly once all targets of its parts are
// gone. The timeline itself runs linearly unless SetEase is given; loops, delay and OnComplete
// work as for a tween. Endless loops of a placed tween count as one loop.
class TweenSequence : public TweenHandle<TweenSequence> {
 public:
  TweenSequence() = default;
  // Engine use: a handle to a sequence already started on its system.
  explicit TweenSequence(std::weak_ptr<tween_detail::TweenCore> core)
      : TweenHandle(std::move(core)) {}

  // After everything placed so far.
  TweenSequence& Append(const Tween& tween);
  // At the start of the tween appended, joined or inserted last.
  TweenSequence& Join(const Tween& tween);
  // At `seconds` from the start of the timeline.
  TweenSequence& Insert(float seconds, const Tween& tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(float seconds, std::function<void()> callback);

  // A sequence can be placed in another sequence like a tween.
  operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween
};
