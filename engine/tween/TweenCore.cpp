#include "tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tween/TweenSystem.h"

namespace tween_detail {
namespace {
// The same tolerance as the runtime's waits, so a tween of 0.3 s and a wait of 0.3 s started in
// the same frame end in the same frame.
constexpr double kTimeEpsilon = 1e-6;
// Guards the loop count against float noise when a moment falls exactly on a loop's end.
constexpr double kLoopEpsilon = 1e-9;
}  // namespace

LoopPosition LoopAt(double p, double loopLength, int loops) {
  if (loopLength <= 0.0 || p <= 0.0) return {0, 0.0};
  auto loop = static_cast<long long>(std::ceil(p / loopLength - kLoopEpsilon)) - 1;
  loop = std::max(0LL, loop);
  if (loops >= 0) loop = std::min(loop, static_cast<long long>(loops) - 1);
  const double local = std::clamp(p - static_cast<double>(loop) * loopLength, 0.0, loopLength);
  return {loop, local};
}

TweenCore::TweenCore(TweenSystem& system, float duration_, Ease ease_)
    : duration(std::max(0.f, duration_)),
      ease(ease_),
      system_(&system),
      clock_(system.Now(false)) {}

double TweenCore::TotalLength() const {
  if (Endless()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(std::max(0.f, delay)) + LoopLength() * loops;
}

float TweenCore::Eased(float progress) const {
  return customEase ? customEase(std::clamp(progress, 0.f, 1.f)) : EaseValue(ease, progress);
}

void TweenCore::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  clock_ = system_->Now(unscaled);
}

bool TweenCore::Active() const {
  if (!nested_) return !Done();
  if (killed_) return false;
  const auto parent = parent_.lock();
  return parent && parent->Active();
}

bool TweenCore::Stopped() const {
  if (killed_) return true;
  const auto parent = parent_.lock();
  return parent && parent->Stopped();
}

bool TweenCore::Encloses(const TweenCore& other) const {
  for (auto p = other.parent_.lock(); p; p = p->parent_.lock()) {
    if (p.get() == this) return true;
  }
  return false;
}

void TweenCore::NestIn(const std::shared_ptr<TweenCore>& sequence) {
  nested_ = true;
  parent_ = sequence;
  // A part's own time is the sequence's; an endless part would hide everything after it.
  if (Endless()) loops = 1;
}

void TweenCore::FireUpdate(bool callbacks) const {
  if (callbacks && onUpdate) {
    const auto fn = onUpdate;  // the callback may replace itself
    fn();
  }
}

void TweenCore::UpdateCompletion(bool callbacks) {
  if (Endless() || time_ < TotalLength()) {
    reachedEnd_ = false;
    return;
  }
  if (reachedEnd_) return;
  reachedEnd_ = true;  // first, so a callback that completes this tween finds it done
  if (callbacks && onComplete) {
    const auto fn = onComplete;
    fn();
  }
}

void TweenCore::Advance() {
  const double now = system_->Now(unscaled_);
  const double dt = std::max(0.0, now - clock_);
  clock_ = now;
  if (paused || Done()) return;
  // A paused game (time scale 0) leaves every value as it is: nothing is written again.
  if (dt <= 0.0 && evaluated_) return;
  evaluated_ = true;
  double t = time_ + dt;
  if (!Endless() && t + kTimeEpsilon >= TotalLength()) t = TotalLength();
  Run(t, true);
}

void TweenCore::Run(double t, bool callbacks) {
  ++busy_;
  GotoTime(t, callbacks);
  --busy_;
  if (busy_ == 0 && deferredFinish_ != 0 && !Done()) {
    const bool withCallbacks = deferredFinish_ == 1;
    deferredFinish_ = 0;
    Finish(withCallbacks);
  }
}

double TweenCore::EndOfCurrentLoop() const {
  const double start = std::max(0.f, delay);
  const double length = LoopLength();
  if (length <= 0.0) return start;
  const LoopPosition at = LoopAt(time_ - start, length, kInfiniteLoops);
  return start + static_cast<double>(at.loop + 1) * length;
}

void TweenCore::Finish(bool withCallbacks) {
  if (nested_ || Done()) return;
  if (busy_ > 0) {
    // Asked from one of its own callbacks: finish once the current step is through.
    deferredFinish_ = withCallbacks ? 1 : 2;
    return;
  }
  if (!Alive()) {
    killed_ = true;
    return;
  }
  evaluated_ = true;
  if (!Endless()) {
    Run(TotalLength(), withCallbacks);
    finished_ = true;
    return;
  }
  Run(EndOfCurrentLoop(), withCallbacks);
  if (Done()) return;
  finished_ = true;
  if (withCallbacks && onComplete) {
    const auto fn = onComplete;
    fn();
  }
}

}  // namespace tween_detail
