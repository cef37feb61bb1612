// A field build that fails (memory runs out) while a level's fields are built side by side.
//
// This program replaces the global allocator so that large allocations can be made to fail on
// purpose; it is a program of its own so that no other test runs on that allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "nav/FieldCache.h"
#include "nav/NavigationField.h"
#include "nav/WalkableArea.h"

namespace {

// While set, every allocation of at least this many bytes fails, on any thread. A field of the
// town below needs several that large; the cache's own bookkeeping and a thread's start need
// none.
std::atomic<std::size_t> failFrom{0};

void* Allocate(std::size_t size) {
  const std::size_t limit = failFrom.load();
  if (limit != 0 && size >= limit) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// 120 x 120 units at half-unit cells: 57 600 cells, so a field's distances alone take 230 KB.
WalkableArea LargeTown() {
  WalkableAreaDef def;
  def.map = {0.f, 0.f, 120.f, 120.f};
  for (int i = 0; i < 9; ++i) {
    const float x = 10.f + 40.f * static_cast<float>(i % 3);
    const float y = 10.f + 40.f * static_cast<float>(i / 3);
    def.obstacles.push_back({{x, y, 20.f, 20.f}, static_cast<std::uint32_t>(i + 1)});
  }
  return WalkableArea(def);
}

// The failure reaches the caller (the level's load reports it) instead of ending the process
// from a helper thread, and the cache is left usable: the goals whose fields were not built are
// built as any new goal is once memory is there again.
TEST(FieldBuildFailure, PreparingReportsTheFailureAndLeavesTheCacheUsable) {
  const WalkableArea town = LargeTown();
  std::vector<Vec2> goals;
  for (const NavObstacle& o : town.Obstacles()) {
    goals.push_back(town.NearestWalkable(o.rect.Center()));
  }
  FieldCache cache(town, 32, false);
  failFrom = 128u << 10;
  EXPECT_THROW(cache.PrepareAll(goals), std::bad_alloc);
  failFrom = 0;

  for (const Vec2 goal : goals) {
    const int slot = cache.Acquire(goal);
    cache.BeginStep();
    cache.BeginStep();
    const NavigationField* field = cache.Ready(slot);
    ASSERT_NE(field, nullptr) << goal.x << "," << goal.y;
    EXPECT_NEAR(field->Goal().x, goal.x, 0.5f);
    EXPECT_NEAR(field->Goal().y, goal.y, 0.5f);
    cache.Release(slot);
  }
  // And preparing again, with memory, builds them all.
  FieldCache again(town, 32, false);
  again.PrepareAll(goals);
  EXPECT_EQ(again.FieldCount(), static_cast<int>(goals.size()));
}

// A field asked for in play whose build fails, on the worker or without one: the walkers wait
// as for a field being built, nothing ends the process, and the field comes two steps after
// memory is there again.
TEST(FieldBuildFailure, AFieldAskedForInPlayIsBuiltAgainOnceMemoryIsBack) {
  const WalkableArea town = LargeTown();
  const Vec2 goal = town.NearestWalkable(town.Obstacles()[4].rect.Center());
  for (const bool useWorker : {true, false}) {
    SCOPED_TRACE(useWorker ? "worker" : "no worker");
    FieldCache cache(town, 32, useWorker);
    failFrom = 128u << 10;
    const int slot = cache.Acquire(goal);
    for (int step = 0; step < 6; ++step) {
      cache.BeginStep();
      EXPECT_EQ(cache.Ready(slot), nullptr) << step;
    }
    failFrom = 0;
    // The build started by the last failed step may have failed too: at most two more rounds.
    int waited = 0;
    while (cache.Ready(slot) == nullptr && waited < 4) {
      cache.BeginStep();
      ++waited;
    }
    ASSERT_NE(cache.Ready(slot), nullptr);
    EXPECT_NEAR(cache.Ready(slot)->Goal().x, goal.x, 0.5f);
    EXPECT_NEAR(cache.Ready(slot)->Goal().y, goal.y, 0.5f);
    cache.Release(slot);
  }
}

}  // namespace
