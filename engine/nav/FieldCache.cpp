#include "nav/FieldCache.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>

#include "core/Log.h"
#include "nav/WalkableArea.h"

FieldCache::FieldCache(const WalkableArea& area, int maxIdleFields, bool useWorker)
    : area_(area), maxIdleFields_(std::max(0, maxIdleFields)), useWorker_(useWorker) {}

FieldCache::~FieldCache() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  workAvailable_.notify_all();
  if (worker_.joinable()) worker_.join();
}

int FieldCache::FindOrCreate(Vec2 goal, bool& created) {
  const int key = area_.CellRow(goal.y) * area_.Columns() + area_.CellColumn(goal.x);
  if (const auto it = bySlotKey_.find(key); it != bySlotKey_.end()) {
    created = false;
    return it->second;
  }
  created = true;
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  s.key = key;
  s.goal = goal;
  s.users = 0;
  s.lastUsed = step_;
  bySlotKey_.emplace(key, slot);
  return slot;
}

int FieldCache::Acquire(Vec2 goal) {
  bool created = false;
  const int slot = FindOrCreate(goal, created);
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  ++s.users;
  s.lastUsed = step_;
  if (created) {
    s.building = true;
    pending_.push_back(slot);
    Submit(slot, goal);
    EvictIdleBeyondLimit();
  }
  return slot;
}

void FieldCache::Submit(int slot, Vec2 goal) {
  slots_[static_cast<std::size_t>(slot)].dueStep = step_ + 2;
  if (useWorker_) {
    StartWorker();
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({slot, goal});
    }
    workAvailable_.notify_one();
  } else {
    Result field = BuildOrNothing(goal);
    std::lock_guard lock(mutex_);
    finished_[slot] = std::move(field);
  }
}

FieldCache::Result FieldCache::BuildOrNothing(Vec2 goal) const {
  // A failure is left for BeginStep to deal with on the caller's thread: thrown on the worker it
  // would end the process, and thrown from Acquire it would leave a slot nobody ever fills.
  try {
    return std::make_unique<NavigationField>(NavigationField::Build(area_, goal));
  } catch (const std::exception&) {
    return nullptr;
  }
}

void FieldCache::Release(int slot) {
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.users > 0) --s.users;
  s.lastUsed = step_;
  if (s.users == 0) EvictIdleBeyondLimit();
}

void FieldCache::Prepare(Vec2 goal) {
  PrepareAll({goal});
}

void FieldCache::PrepareAll(const std::vector<Vec2>& goals) {
  // Which fields stay does not depend on whether they have been built (only on use), so the
  // slots are settled first and only the fields still kept at the end are built.
  std::vector<int> created;
  for (const Vec2 goal : goals) {
    bool isNew = false;
    const int slot = FindOrCreate(goal, isNew);
    if (isNew) {
      created.push_back(slot);
      EvictIdleBeyondLimit();
    }
  }
  std::sort(created.begin(), created.end());
  created.erase(std::unique(created.begin(), created.end()), created.end());
  std::vector<int> kept;
  for (const int slot : created) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.key >= 0 && !s.ready && !s.building) kept.push_back(slot);
  }
  // Each field is a function of the area and its goal alone, so who builds it changes nothing.
  // A build that fails (memory runs out) stops the others and is reported to the caller once
  // every thread is back: an exception left in a helper, or a helper left running while this
  // thread unwinds, would end the process.
  std::atomic<std::size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  auto buildSome = [&] {
    try {
      for (std::size_t k = next++; k < kept.size(); k = next++) {
        Slot& s = slots_[static_cast<std::size_t>(kept[k])];
        s.ready = std::make_unique<NavigationField>(NavigationField::Build(area_, s.goal));
      }
    } catch (...) {
      next = kept.size();
      const std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  };
  const std::size_t helpers = std::min<std::size_t>(
      kept.size(), std::max(1u, std::min(kPrepareThreads, std::thread::hardware_concurrency())));
  std::vector<std::thread> threads;
  try {
    threads.reserve(helpers);
    for (std::size_t i = 1; i < helpers; ++i) threads.emplace_back(buildSome);
  } catch (const std::exception&) {
    // No thread (or no room for one) to be had: this one builds the rest.
  }
  buildSome();
  for (std::thread& thread : threads) thread.join();
  if (failure) {
    // The goals left without a field are let go, so that a walker sent there later builds its
    // field as for any new goal instead of waiting for one nobody builds.
    for (const int slot : kept) {
      Slot& s = slots_[static_cast<std::size_t>(slot)];
      if (s.ready) continue;
      bySlotKey_.erase(s.key);
      s = Slot{};
      freeSlots_.push_back(slot);
    }
    std::rethrow_exception(failure);
  }
}

void FieldCache::BeginStep() {
  ++step_;
  if (pending_.empty()) return;
  std::size_t kept = 0;
  for (const int slot : pending_) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.dueStep > step_) {
      pending_[kept++] = slot;
    } else if (Result field = WaitForResult(slot)) {
      s.ready = std::move(field);
      s.building = false;
      s.failed = false;
    } else {
      // Its walkers keep waiting, as for a field being built, while it is built again.
      if (!s.failed) {
        Log::Error("walking: the field to (" + std::to_string(s.goal.x) + ", " +
                   std::to_string(s.goal.y) + ") could not be built; trying again");
      }
      s.failed = true;
      Submit(slot, s.goal);
      pending_[kept++] = slot;
    }
  }
  pending_.resize(kept);
  EvictIdleBeyondLimit();
}

FieldCache::Result FieldCache::WaitForResult(int slot) {
  std::unique_lock lock(mutex_);
  workDone_.wait(lock, [&] { return finished_.count(slot) != 0; });
  auto node = finished_.extract(slot);
  return std::move(node.mapped());
}

void FieldCache::EvictIdleBeyondLimit() {
  // Fields nobody walks towards stay around for the next walker, up to the limit; beyond it the
  // longest unused go first.
  auto isIdle = [&](int slot) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    return s.users == 0 && !s.building;
  };
  int idleCount = 0;
  for (const auto& entry : bySlotKey_) idleCount += isIdle(entry.second) ? 1 : 0;
  if (idleCount <= maxIdleFields_) return;
  std::vector<int> idle;
  for (const auto& entry : bySlotKey_) {
    if (isIdle(entry.second)) idle.push_back(entry.second);
  }
  std::sort(idle.begin(), idle.end(), [&](int a, int b) {
    const Slot& sa = slots_[static_cast<std::size_t>(a)];
    const Slot& sb = slots_[static_cast<std::size_t>(b)];
    return sa.lastUsed != sb.lastUsed ? sa.lastUsed < sb.lastUsed : a < b;
  });
  const std::size_t excess = idle.size() - static_cast<std::size_t>(maxIdleFields_);
  for (std::size_t k = 0; k < excess; ++k) {
    Slot& s = slots_[static_cast<std::size_t>(idle[k])];
    bySlotKey_.erase(s.key);
    s = Slot{};
    freeSlots_.push_back(idle[k]);
  }
}

std::size_t FieldCache::MemoryBytes() const {
  std::size_t bytes = 0;
  for (const Slot& s : slots_) {
    if (s.ready) bytes += s.ready->MemoryBytes();
  }
  return bytes;
}

void FieldCache::StartWorker() {
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
}

void FieldCache::WorkerLoop() {
  for (;;) {
    Job job{};
    {
      std::unique_lock lock(mutex_);
      workAvailable_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    Result field = BuildOrNothing(job.goal);
    {
      std::lock_guard lock(mutex_);
      finished_[job.slot] = std::move(field);
    }
    workDone_.notify_all();
  }
}
