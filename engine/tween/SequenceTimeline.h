#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tween/TweenCore.h"

namespace tween_detail {

// A timeline of tweens and callbacks placed at times. Playing it moves every part whose span the
// playhead crosses, in time order (backwards in reverse order), so parts that animate the same
// property one after another hand over cleanly; a part reads its start value when the playhead
// first reaches it. Looping with Restart puts the parts back to their start values silently.
// Callbacks fire whenever the playhead passes them, once per pass.
class SequenceTimeline final : public TweenCore {
 public:
  explicit SequenceTimeline(TweenSystem& system);

  // Each returns false (and changes nothing) for a part that cannot join: a null, ended or
  // already placed tween, one of another runtime, or the sequence itself or one enclosing it.
  bool Append(const std::shared_ptr<TweenCore>& part);
  bool Join(const std::shared_ptr<TweenCore>& part);
  bool Insert(double at, const std::shared_ptr<TweenCore>& part);
  void AppendInterval(double seconds);
  void AppendCallback(std::function<void()> callback);
  void InsertCallback(double at, std::function<void()> callback);

  [[nodiscard]] double LoopLength() const override { return length_; }
  [[nodiscard]] bool Alive() const override;
  [[nodiscard]] bool HasAnyTarget() const override;
  void GotoTime(double t, bool callbacks) override;

 private:
  struct Entry {
    double at = 0.0;
    std::shared_ptr<TweenCore> part;  // or
    std::function<void()> callback;
  };

  [[nodiscard]] bool Accepts(const std::shared_ptr<TweenCore>& part) const;
  void Place(double at, const std::shared_ptr<TweenCore>& part);
  void PlaceCallback(double at, std::function<void()> callback);
  [[nodiscard]] double Position(long long loop, double local) const;
  void PlayLoop(long long loop, double from, double to, bool timeForward, bool fresh,
                bool callbacks);
  void Move(double qa, double qb, bool forward, bool fresh, bool callbacks);
  void ResetParts(bool toStart);

  std::vector<Entry> entries_;  // by time, then by order of adding
  double length_ = 0.0;
  double lastStart_ = 0.0;
  long long loop_ = 0;
  double local_ = 0.0;
  // At the very start of a forward pass: callbacks placed at 0 are still to fire.
  bool fresh_ = true;
};

}  // namespace tween_detail
