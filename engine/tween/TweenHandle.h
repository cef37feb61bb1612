#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "tween/Ease.h"
#include "tween/LoopType.h"
#include "tween/TweenCore.h"
#include "tween/TweenTarget.h"

class TweenSequence;

// The controls shared by `Tween` and `TweenSequence`. A handle is weak: it never keeps a tween
// alive, and once the tween has ended (reached its end, been completed or killed, or lost its
// target) every setter does nothing and every query reports an ended tween. Keeping a handle in
// a field and calling Kill() on it later is always safe.
//
// The setters return the handle for chaining and are meant for the moment the tween is made
// (before the next frame's tween stage). A tween placed in a sequence is driven by the sequence:
// its own Kill, Complete, Pause and SetUpdate do nothing.
template <class Self>
class TweenHandle {
 public:
  // Not ended (a tween inside a sequence: while its sequence runs).
  [[nodiscard]] bool IsActive() const {
    const auto c = core_.lock();
    return c && c->Active();
  }
  [[nodiscard]] bool IsPlaying() const {
    const auto c = core_.lock();
    return c && c->Active() && !c->paused;
  }
  // Seconds from start to end, delay included; infinity for endless loops, 0 once ended.
  [[nodiscard]] double Duration() const {
    const auto c = Live();
    return c ? c->TotalLength() : 0.0;
  }
  // Seconds of its own time so far, delay included.
  [[nodiscard]] double Elapsed() const {
    const auto c = Live();
    return c ? c->OwnTime() : 0.0;
  }

  Self& SetEase(Ease ease) {
    if (const auto c = Live()) {
      c->ease = ease;
      c->customEase = nullptr;
    }
    return Me();
  }
  Self& SetEase(EaseFunction curve) {
    if (const auto c = Live()) c->customEase = std::move(curve);
    return Me();
  }
  // Seconds before it starts (and reads its start value).
  Self& SetDelay(float seconds) {
    if (const auto c = Live()) c->delay = seconds > 0.f ? seconds : 0.f;
    return Me();
  }
  // Plays `loops` times (kInfiniteLoops or INT_MAX: for ever).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (const auto c = Live()) {
      c->loops = NormalizedLoops(loops);
      c->loopType = type;
    }
    return Me();
  }
  // Called once when it reaches its end or is completed with callbacks; never when it is killed
  // or its target is gone.
  Self& OnComplete(std::function<void()> callback) {
    if (const auto c = Live()) c->onComplete = std::move(callback);
    return Me();
  }
  // Called after every frame in which it wrote its values.
  Self& OnUpdate(std::function<void()> callback) {
    if (const auto c = Live()) c->onUpdate = std::move(callback);
    return Me();
  }
  // Real time instead of game time: it runs on while the game is paused (time scale 0).
  Self& SetUpdate(bool unscaledTime) {
    if (const auto c = Live(); c && !c->Nested()) c->SetUnscaled(unscaledTime);
    return Me();
  }
  Self& SetTarget(TweenTarget target) {
    if (const auto c = Live()) c->target = std::move(target);
    return Me();
  }
  // Rounds written values to whole units (positions on a pixel grid).
  Self& SetSnapping(bool snapping = true) {
    if (const auto c = Live()) c->snapping = snapping;
    return Me();
  }
  Self& Pause() {
    if (const auto c = Live()) c->paused = true;
    return Me();
  }
  Self& Play() {
    if (const auto c = Live()) c->paused = false;
    return Me();
  }

  // Jumps to the end at once and ends: values are written at their ends; with callbacks,
  // OnComplete fires and so do a sequence's parts' and inserted callbacks that were still ahead.
  // An endless tween ends at the end of its current loop.
  void Complete(bool withCallbacks = true) {
    if (const auto c = Live()) c->Finish(withCallbacks);
  }
  // Ends where it stands (OnComplete does not fire), or first completes it when `complete`.
  void Kill(bool complete = false) {
    const auto c = Live();
    if (!c || c->Nested()) return;
    if (complete) c->Finish(true);
    c->Kill();
  }

  // Engine use: the tween behind the handle.
  [[nodiscard]] std::shared_ptr<tween_detail::TweenCore> Core() const { return core_.lock(); }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}

  // The tween while it has not ended.
  [[nodiscard]] std::shared_ptr<tween_detail::TweenCore> Live() const {
    auto c = core_.lock();
    return c && c->Active() ? c : nullptr;
  }

  std::weak_ptr<tween_detail::TweenCore> core_;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};
