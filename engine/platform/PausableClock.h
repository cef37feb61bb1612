#pragma once

#include <memory>
#include <utility>

#include "core/Clock.h"

// The real clock, stopped while the app is away (minimised, or in the background on a phone), so
// that neither game time nor real time jumps when it comes back. It runs on a time source: the
// steady clock in the app, a virtual clock in tests.
class PausableClock final : public Clock {
 public:
  explicit PausableClock(std::shared_ptr<const Clock> source = std::make_shared<SteadyClock>())
      : source_(std::move(source)) {}

  [[nodiscard]] double Now() const override { return paused_ ? pausedAt_ : source_->Now() - away_; }
  void Pause() {
    if (paused_) return;
    pausedAt_ = Now();
    paused_ = true;
  }
  void Resume() {
    if (!paused_) return;
    away_ = source_->Now() - pausedAt_;
    paused_ = false;
  }
  [[nodiscard]] bool Paused() const { return paused_; }

 private:
  std::shared_ptr<const Clock> source_;
  double away_ = 0.0;  // time spent away, in all
  double pausedAt_ = 0.0;
  bool paused_ = false;
};
