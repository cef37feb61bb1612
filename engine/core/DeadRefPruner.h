#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Ref.h"

// Clears a list of handles of the dead ones, as often as asked, but looks at the handles only
// when something has ended or the list has changed size since the last look: lists of
// thousands of people are kept clean every frame, and reading every handle's reference count
// each time would cost a cache miss per person.
class DeadRefPruner {
 public:
  template <class T>
  void Prune(std::vector<Ref<T>>& list) {
    const std::uint64_t ended = RefTargets::EndedCount();
    if (ended == checkedAtEnded_ && list.size() == checkedSize_) return;
    std::erase_if(list, [](const Ref<T>& r) { return !r.Alive(); });
    checkedAtEnded_ = ended;
    checkedSize_ = list.size();
  }

 private:
  std::uint64_t checkedAtEnded_ = ~std::uint64_t{0};
  std::size_t checkedSize_ = 0;
};
