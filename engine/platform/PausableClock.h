#pragma once

#include "core/Clock.h"

// The real clock, stopped while the app is away (minimised, or in the background on a phone), so
// that neither game time nor real time jumps when it comes back.
class PausableClock final : public Clock {
 public:
  [[nodiscard]] double Now() const override { return paused_ ? pausedAt_ : steady_.Now() - away_; }
  void Pause() {
    if (paused_) return;
    pausedAt_ = Now();
    paused_ = true;
  }
  void Resume() {
    if (!paused_) return;
    away_ = steady_.Now() - pausedAt_;
    paused_ = false;
  }
  [[nodiscard]] bool Paused() const { return paused_; }

 private:
  SteadyClock steady_;
  double away_ = 0.0;
  double pausedAt_ = 0.0;
  bool paused_ = false;
};
