#pragma once

#include <functional>
#include <memory>

#include "tween/Ease.h"
#include "tween/LoopType.h"
#include "tween/TweenTarget.h"

class TweenSystem;

namespace tween_detail {

// Where one loop of a timeline stands at a time `p` after its delay: a moment exactly on a loop's
// end belongs to the loop that ends there, so a finished loop shows its end, not the next start.
struct LoopPosition {
  long long loop = 0;
  double local = 0.0;
};
[[nodiscard]] LoopPosition LoopAt(double p, double loopLength, int loops);

// What every tween, shake and sequence shares: settings, callbacks, its own clock, loops and the
// rules of completing and killing. Subclasses say how a moment of their own time is shown.
//
// Own time runs from 0 (creation) through the delay to the end of the last loop. A top-level tween
// is advanced by the TweenSystem once per frame; a tween inside a sequence is moved by it.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  TweenCore(TweenSystem& system, float duration, Ease ease);
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // --- settings (set them right after creating the tween)
  float duration;  // of one loop; a sequence computes its own
  float delay = 0.f;
  int loops = 1;  // kInfiniteLoops: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease;
  EaseFunction customEase;
  bool snapping = false;
  bool paused = false;
  TweenTarget target;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  [[nodiscard]] bool Endless() const { return loops < 0; }
  [[nodiscard]] virtual double LoopLength() const { return duration; }
  // Delay plus all loops; infinity when endless.
  [[nodiscard]] double TotalLength() const;
  [[nodiscard]] double OwnTime() const { return time_; }
  [[nodiscard]] float Eased(float progress) const;
  [[nodiscard]] bool Unscaled() const { return unscaled_; }
  void SetUnscaled(bool unscaled);

  // Whether what it writes to still exists: its target or, for a sequence without one, the
  // targets of its parts. Without any target it is always alive.
  [[nodiscard]] virtual bool Alive() const { return target.Alive(); }
  [[nodiscard]] virtual bool HasAnyTarget() const { return target.IsSet(); }
  // Whether it has shown a moment after its delay (and so has read its start values).
  [[nodiscard]] bool Started() const { return started_; }

  // Moves to own time `t` (clamped to [0, end]) and shows it. With `callbacks`, OnUpdate and
  // OnComplete (and, in a sequence, those of its parts and its inserted callbacks) fire.
  virtual void GotoTime(double t, bool callbacks) = 0;

  // --- life of a top-level tween (one inside a sequence follows its sequence)
  // One frame: adds the time of its clock since the last call.
  void Advance();
  // Jumps to the end (an endless tween: to the end of its current loop) and ends.
  void Finish(bool withCallbacks);
  void Kill() { killed_ = true; }
  // Ended: reached its end, completed or killed.
  [[nodiscard]] bool Done() const { return killed_ || finished_ || (reachedEnd_ && !nested_); }
  // Not ended; a tween inside a sequence is active while its sequence is.
  [[nodiscard]] bool Active() const;
  [[nodiscard]] bool Nested() const { return nested_; }
  // Killed, itself or an enclosing sequence: a sequence stops going through its parts.
  [[nodiscard]] bool Stopped() const;
  [[nodiscard]] bool Encloses(const TweenCore& other) const;
  void NestIn(const std::shared_ptr<TweenCore>& sequence);
  [[nodiscard]] TweenSystem& System() const { return *system_; }

 protected:
  void SetOwnTime(double t) { time_ = t; }
  void MarkStarted() { started_ = true; }
  void FireUpdate(bool callbacks) const;
  // Fires OnComplete once when own time reaches the end; rewinding (inside a looping sequence)
  // arms it again.
  void UpdateCompletion(bool callbacks);

 private:
  void Run(double t, bool callbacks);
  [[nodiscard]] double EndOfCurrentLoop() const;

  TweenSystem* system_;
  double time_ = 0.0;
  double clock_ = 0.0;
  bool unscaled_ = false;
  bool started_ = false;
  bool evaluated_ = false;
  bool killed_ = false;
  bool finished_ = false;
  bool reachedEnd_ = false;
  bool nested_ = false;
  std::weak_ptr<TweenCore> parent_;
  int busy_ = 0;
  int deferredFinish_ = 0;  // 1: with callbacks, 2: without
};

}  // namespace tween_detail
