/*
 * Resumes suspended coroutines and fires delayed calls once they are due, while per-owner counters
 * let queries on an owner with nothing pending return early. A sequence is resumed straight from
 * Start, records its next wait when it suspends, and is picked up again by RunDueSequences. Calls
 * are flagged as cancelled and swept after RunDueCalls has finished its rounds, so callbacks may
 * add or cancel work while indices into the list are in use.
 */
#include "core/Scheduler.h"

#include <algorithm>

namespace {
// Absorbs rounding in summed clocks: something due at 0.5 already counts as due at 0.4999995.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  Clear();
}

void Scheduler::Clear() {
  for (auto& state : sequences_) {
    // A coroutine_handle does not own its frame, so dropping the state alone would leak it. Ended
    // sequences already have a null handle.
    if (state->handle) state->handle.destroy();
    state->handle = nullptr;
  }
  sequences_.clear();
  calls_.clear();
}

// ---------------------------------------------------------------------------------- sequences

SequenceHandle Scheduler::Start(Component& owner, TimedSequence sequence) {
  auto state = std::make_shared<SequenceState>();
  auto handle = sequence.Release();
  // The coroutine is created suspended, so its promise receives the state before any of the body
  // runs.
  handle.promise().state = state.get();
  state->handle = handle;
  state->owner = &owner;
  ++owner.sequenceCount_;
  sequences_.push_back(state);
  SequenceHandle result{state};
  Resume(state);
  return result;
}

void Scheduler::Resume(const std::shared_ptr<SequenceState>& state) {
  state->running = true;
  state->wait = SequenceWait::None;
  state->handle.resume();
  state->running = false;
  // A sequence stopped from within its own body is destroyed here, once it has suspended. Stop has
  // already lowered the counter in that case.
  if (state->handle.done() || state->stopped) {
    if (!state->stopped) {
      state->finished = true;
      --state->owner->sequenceCount_;
    }
    state->handle.destroy();
    state->handle = nullptr;
  }
}

void Scheduler::Stop(const SequenceHandle& handle) {
  auto state = handle.State().lock();
  if (!state || state->finished || state->stopped) return;
  state->stopped = true;
  --state->owner->sequenceCount_;
  // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is only
  // flagged and Resume cleans it up.
  if (!state->running && state->handle) {
    state->handle.destroy();
    state->handle = nullptr;
  }
}

void Scheduler::StopAllOf(const Component& owner) {
  if (owner.sequenceCount_ == 0) return;
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    auto state = sequences_[i];
    if (state->owner == &owner) Stop(SequenceHandle{state});
  }
}

void Scheduler::RunDueSequences(const Now& now, bool physicsStage) {
  // Sequences started during this pass lie beyond the count and wait for a later one. Indexing and
  // the shared copy survive a reallocation of the list.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<SequenceState> state = sequences_[i];
    if (!state->handle || state->running || state->finished || state->stopped) continue;
    bool due = false;
    switch (state->wait) {
      case SequenceWait::NextPhysicsStep:
        due = physicsStage && state->physicsStepSuspended < now.physicsSteps;
        break;
      case SequenceWait::GameTime:
        // The frame test makes even a zero wait last until a later frame.
        due = !physicsStage && state->frameSuspended < now.frame &&
              now.gameTime + kTimeEpsilon >= state->wakeAt;
        break;
      case SequenceWait::RealTime:
        due = !physicsStage && state->frameSuspended < now.frame &&
              now.realTime + kTimeEpsilon >= state->wakeAt;
        break;
      case SequenceWait::NextFrame:
        due = !physicsStage && state->frameSuspended < now.frame;
        break;
      case SequenceWait::OtherSequence: {
        auto other = state->awaited.lock();
        // An expired state also counts as ended. If the awaited sequence ends earlier in this
        // pass, the waiter resumes in the same pass.
        due = !physicsStage && (!other || other->finished || other->stopped);
        break;
      }
      case SequenceWait::None:
        break;
    }
    if (due) Resume(state);
  }
  if (!physicsStage) {
    std::erase_if(sequences_, [](const auto& s) { return !s->handle; });
  }
}

// ---------------------------------------------------------------------------------- calls

void Scheduler::AddCall(Component& owner, Component::MethodId id, std::function<void()> call,
                        double due, double period) {
  calls_.push_back(ScheduledCall{&owner, id, std::move(call), due, period, callOrder_++});
  ++owner.scheduleCount_;
}

void Scheduler::Cancel(const Component& owner, const Component::MethodId* id) {
  if (owner.scheduleCount_ == 0) return;
  for (auto& e : calls_) {
    if (!e.cancelled && e.owner == &owner && (id == nullptr || e.id == *id)) {
      e.cancelled = true;
      --e.owner->scheduleCount_;
    }
  }
}

bool Scheduler::Has(const Component& owner, const Component::MethodId& id) const {
  if (owner.scheduleCount_ == 0) return false;
  return std::any_of(calls_.begin(), calls_.end(), [&](const ScheduledCall& e) {
    return !e.cancelled && e.owner == &owner && e.id == id;
  });
}

void Scheduler::RunDueCalls(double gameTime) {
  // Each round fires an entry at most once, so a call due at 1.00 with period 0.02 takes three
  // rounds at time 1.05 and is left due at 1.06. The limit stops a call that keeps rescheduling
  // itself as due from looping forever.
  for (int round = 0; round < 64; ++round) {
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      const auto& e = calls_[i];
      if (!e.cancelled && gameTime + kTimeEpsilon >= e.due) due.push_back(i);
    }
    if (due.empty()) break;
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
      const auto& ea = calls_[a];
      const auto& eb = calls_[b];
      return ea.due != eb.due ? ea.due < eb.due : ea.order < eb.order;
    });
    for (std::size_t index : due) {
      if (calls_[index].cancelled) continue;
      // Copied because the callback may add calls and reallocate the list. The entry is updated
      // before the callback runs, so Has no longer reports a one-shot call from inside it.
      std::function<void()> call = calls_[index].call;
      if (calls_[index].period > 0.0) {
        calls_[index].due += calls_[index].period;
      } else {
        calls_[index].cancelled = true;
        --calls_[index].owner->scheduleCount_;
      }
      call();
    }
  }
  std::erase_if(calls_, [](const ScheduledCall& e) { return e.cancelled; });
}
