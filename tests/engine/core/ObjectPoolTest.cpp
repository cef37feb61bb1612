/*
 * Checks, by direct allocator calls and then through shared pointers, that pooled slots of a large
 * type are line-aligned, reused once freed, and free of old contents.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ObjectPool.h"

namespace {

struct Big {
  std::uint64_t words[20] = {};
};

TEST(ObjectPool, ObjectsOfALineOrMoreStartOnALineAndFreedSlotsAreReused) {
  if (!object_pool::kPooled) GTEST_SKIP() << "the plain heap is used under AddressSanitizer";
  object_pool::Allocator<Big> allocator;
  std::vector<Big*> slots;
  for (int i = 0; i < 3000; ++i) slots.push_back(allocator.allocate(1));  // several blocks
  for (Big* p : slots) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
  Big* freed = slots[1234];
  allocator.deallocate(freed, 1);
  // The slot freed last is the next one handed out, so the address must match exactly.
  slots[1234] = allocator.allocate(1);
  EXPECT_EQ(slots[1234], freed);
  for (Big* p : slots) allocator.deallocate(p, 1);

  // Through shared pointers: a fresh object in a reused slot is made anew.
  auto first = std::allocate_shared<Big>(allocator);
  first->words[3] = 9;
  // Kept only to compare addresses; it must not be read after the reset below.
  const Big* place = first.get();
  first.reset();
  const auto second = std::allocate_shared<Big>(allocator);
  EXPECT_EQ(second.get(), place);
  EXPECT_EQ(second->words[3], 0u);
}

}  // namespace
