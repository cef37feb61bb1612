#pragma once

#include <coroutine>
#include <exception>
#include <memory>

class Component;

// What a suspended sequence waits for.
enum class SequenceWait { None, GameTime, RealTime, NextFrame, NextPhysicsStep, OtherSequence };

// The bookkeeping of one running sequence. Owned by the runtime's Scheduler; handles hold it
// weakly.
struct SequenceState {
  std::coroutine_handle<> handle;
  Component* owner = nullptr;
  SequenceWait wait = SequenceWait::None;
  double wakeAt = 0.0;
  long frameSuspended = 0;
  long physicsStepSuspended = 0;
  std::weak_ptr<SequenceState> awaited;
  bool running = false;
  bool finished = false;
  bool stopped = false;
};

// A handle to a started sequence: tells whether it still runs, and can be awaited by another.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
  [[nodiscard]] bool Running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
  }
  [[nodiscard]] const std::weak_ptr<SequenceState>& State() const { return state_; }
  void Reset() { state_.reset(); }

 private:
  std::weak_ptr<SequenceState> state_;
};

// The return type of a timed sequence: a coroutine that a component starts with
// `StartSequence(...)`. It runs at once up to its first wait, then resumes when the wait is over.
class TimedSequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    TimedSequence get_return_object() {
      return TimedSequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }
  };

  TimedSequence(TimedSequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  TimedSequence& operator=(TimedSequence&&) = delete;
  TimedSequence(const TimedSequence&) = delete;
  ~TimedSequence() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the runner.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit TimedSequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

namespace sequence_detail {
SequenceState& StateOf(std::coroutine_handle<TimedSequence::promise_type> h);
double GameTimeNow();
double RealTimeNow();
long FrameNow();
long PhysicsStepNow();
}  // namespace sequence_detail

// co_await Wait(s): resume once `s` seconds of game time have passed (stands still while paused).
struct Wait {
  float seconds;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TimedSequence::promise_type> h) const {
    SequenceState& s = sequence_detail::StateOf(h);
    s.wait = SequenceWait::GameTime;
    s.wakeAt = sequence_detail::GameTimeNow() + seconds;
    s.frameSuspended = sequence_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

// co_await WaitRealtime(s): resume once `s` seconds of real time have passed, paused or not.
struct WaitRealtime {
  float seconds;
  explicit WaitRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TimedSequence::promise_type> h) const {
    SequenceState& s = sequence_detail::StateOf(h);
    s.wait = SequenceWait::RealTime;
    s.wakeAt = sequence_detail::RealTimeNow() + seconds;
    s.frameSuspended = sequence_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame's sequence stage.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TimedSequence::promise_type> h) const {
    SequenceState& s = sequence_detail::StateOf(h);
    s.wait = SequenceWait::NextFrame;
    s.frameSuspended = sequence_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

// co_await NextPhysicsStep(): resume right after the next physics step.
struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<TimedSequence::promise_type> h) const {
    SequenceState& s = sequence_detail::StateOf(h);
    s.wait = SequenceWait::NextPhysicsStep;
    s.frameSuspended = sequence_detail::FrameNow();
    s.physicsStepSuspended = sequence_detail::PhysicsStepNow();
  }
  void await_resume() const noexcept {}
};

// co_await handle: resume once the other sequence has ended (at once if it already has).
struct SequenceAwaiter {
  SequenceHandle other;
  bool await_ready() const noexcept { return !other.Running(); }
  void await_suspend(std::coroutine_handle<TimedSequence::promise_type> h) const {
    SequenceState& s = sequence_detail::StateOf(h);
    s.wait = SequenceWait::OtherSequence;
    s.awaited = other.State();
    s.frameSuspended = sequence_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};
inline SequenceAwaiter operator co_await(SequenceHandle h) {
  return SequenceAwaiter{std::move(h)};
}
