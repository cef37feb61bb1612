#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "nav/NavigationField.h"

class WalkableArea;

// The navigation fields of a level's destinations, shared by every walker bound for the same
// place and built on demand.
//
// A field for a new goal costs a few milliseconds, more than a frame can spare, so it is built on
// a worker thread. To keep walking the same on every device and in every test run, when a field
// becomes usable does not depend on how fast the worker is: a field asked for between crowd
// steps s and s + 1 is handed out from step s + 2 on (one whole frame later), and that step waits
// for the worker if it is not done yet (on a slow device, a few milliseconds once). Without a
// worker the field is built at once and still handed out at step s + 2. A build that fails
// (memory runs out) is started again and handed out two steps after it succeeds; its walkers
// wait meanwhile as for any field being built.
class FieldCache {
 public:
  FieldCache(const WalkableArea& area, int maxIdleFields, bool useWorker);
  ~FieldCache();
  FieldCache(const FieldCache&) = delete;
  FieldCache& operator=(const FieldCache&) = delete;

  // The slot of the field for `goal` (a walkable point; goals in the same grid cell share one),
  // counted as used until Release. A new field starts building now.
  int Acquire(Vec2 goal);
  void Release(int slot);

  // Builds the field for `goal` now and makes it usable at once, for destinations known in
  // advance (a level's buildings, while the level loads).
  void Prepare(Vec2 goal);
  // The same for several goals: the cache ends as preparing each in turn would leave it (the
  // same fields kept, in the same slots), but a field the idle limit would drop again before the
  // last goal is not built at all, and the others are built side by side on up to
  // kPrepareThreads threads.
  void PrepareAll(const std::vector<Vec2>& goals);
  static constexpr unsigned kPrepareThreads = 4;

  // Start of a crowd step: hands out the fields that are due.
  void BeginStep();

  // The field of `slot`, or nullptr while it is still being built.
  [[nodiscard]] const NavigationField* Ready(int slot) const {
    return slots_[static_cast<std::size_t>(slot)].ready.get();
  }
  [[nodiscard]] int FieldCount() const { return static_cast<int>(bySlotKey_.size()); }
  [[nodiscard]] std::size_t MemoryBytes() const;

 private:
  struct Slot {
    int key = -1;  // grid cell of the goal; -1 = free slot
    Vec2 goal{};
    int users = 0;
    std::uint64_t lastUsed = 0;
    std::uint64_t dueStep = 0;
    bool building = false;
    bool failed = false;  // its last build failed: it is being built again
    std::unique_ptr<NavigationField> ready;
  };
  struct Job {
    int slot;
    Vec2 goal;
  };
  // What a build left: the field, or nullptr when it failed (memory ran out).
  using Result = std::unique_ptr<NavigationField>;

  int FindOrCreate(Vec2 goal, bool& created);
  void EvictIdleBeyondLimit();
  // Starts building the field of `slot` (on the worker, or at once without one).
  void Submit(int slot, Vec2 goal);
  Result BuildOrNothing(Vec2 goal) const;
  void StartWorker();
  void WorkerLoop();
  Result WaitForResult(int slot);

  const WalkableArea& area_;
  int maxIdleFields_;
  bool useWorker_;
  std::uint64_t step_ = 0;
  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;
  std::unordered_map<int, int> bySlotKey_;  // goal cell -> slot
  std::vector<int> pending_;                // slots being built, in request order

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable workDone_;
  std::deque<Job> queue_;
  std::unordered_map<int, Result> finished_;
  bool stopping_ = false;
  std::thread worker_;
};
