#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/TimedSequence.h"

// The timed sequences and scheduled calls of one runtime: who owns them, when they are due, and
// running those that are. The runtime calls it at fixed points of the frame.
class Scheduler {
 public:
  // Where the frame is, for telling what is due.
  struct Now {
    double gameTime = 0.0;
    double realTime = 0.0;
    long frame = 0;
    long physicsSteps = 0;
  };

  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // --- timed sequences. A sequence runs at once up to its first wait.
  SequenceHandle Start(Component& owner, TimedSequence sequence);
  void Stop(const SequenceHandle& handle);
  void StopAllOf(const Component& owner);
  // Resumes every sequence whose wait is over: the frame's (`physicsStage` false: game time,
  // real time, next frame, another sequence ended) or a physics step's.
  void RunDueSequences(const Now& now, bool physicsStage);

  // --- scheduled calls
  void AddCall(Component& owner, Component::MethodId id, std::function<void()> call, double due,
               double period);
  // `id` nullptr: every call of `owner`.
  void Cancel(const Component& owner, const Component::MethodId* id);
  [[nodiscard]] bool Has(const Component& owner, const Component::MethodId& id) const;
  // Runs the calls due by `gameTime`: by due time, ties in the order they were scheduled; a
  // repeating call whose period is shorter than the frame catches up within the frame.
  void RunDueCalls(double gameTime);

  // Ends every sequence and call at once (the runtime shutting down).
  void Clear();

 private:
  struct ScheduledCall {
    Component* owner;
    Component::MethodId id;
    std::function<void()> call;
    double due;
    double period;
    long order;
    bool cancelled = false;
  };

  void Resume(const std::shared_ptr<SequenceState>& state);

  std::vector<std::shared_ptr<SequenceState>> sequences_;  // in start order
  std::vector<ScheduledCall> calls_;
  long callOrder_ = 0;
};
