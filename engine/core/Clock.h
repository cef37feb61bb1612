#pragma once

#include <chrono>

// Where the runtime's real time comes from. The app uses the steady clock; tests and headless runs
// use a virtual clock that advances exactly one frame per step.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed start.
  [[nodiscard]] virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  [[nodiscard]] double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
 public:
  [[nodiscard]] double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};
