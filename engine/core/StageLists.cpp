/*
 * Keeps one ordered array of components per stage and calls the matching method on each. Join only
 * queues a component, Leave blanks its slot at once, and Run first calls Merge to fold both
 * changes in. The stage index and pending bit stored in the component must agree with these
 * arrays, since they locate its slot and prevent double entries.
 */
#include "core/StageLists.h"

#include <algorithm>

#include "core/Component.h"

namespace {
std::uint8_t BitOf(int stage) {
  return static_cast<std::uint8_t>(1u << stage);
}
}  // namespace

// The stage numbers are the bits of Component::Stage.
static_assert(Component::kUpdate == 1u << static_cast<int>(ComponentStage::Update));
static_assert(Component::kLateUpdate == 1u << static_cast<int>(ComponentStage::LateUpdate));
static_assert(Component::kFixedUpdate == 1u << static_cast<int>(ComponentStage::FixedUpdate));

void StageLists::Join(Component& c) {
  for (int stage = 0; stage < kComponentStageCount; ++stage) {
    const auto bit = BitOf(stage);
    // Skipping stages where it is already listed or queued makes a repeated Join harmless.
    if ((c.stages_ & bit) == 0 || c.stageIndex_[stage] != Component::kNotListed ||
        (c.pendingStages_ & bit) != 0) {
      continue;
    }
    c.pendingStages_ |= bit;
    pending_[stage].push_back(&c);
  }
}

void StageLists::Leave(Component& c) {
  for (int stage = 0; stage < kComponentStageCount; ++stage) {
    const auto bit = BitOf(stage);
    if (c.stageIndex_[stage] != Component::kNotListed) {
      // Blanking instead of erasing keeps the other components' stored indices right and lets a
      // component leave while Run is walking the list.
      lists_[stage][c.stageIndex_[stage]] = nullptr;
      c.stageIndex_[stage] = Component::kNotListed;
      ++holes_[stage];
    }
    if ((c.pendingStages_ & bit) != 0) {
      c.pendingStages_ = static_cast<std::uint8_t>(c.pendingStages_ & ~bit);
      std::erase(pending_[stage], &c);
    }
  }
}

void StageLists::Merge(int stage) {
  auto& list = lists_[stage];
  auto& pending = pending_[stage];
  // Without newcomers, holes are tolerated until about a quarter of the list is empty: with 100
  // slots, 28 holes are left alone and 29 trigger a rebuild. The added 16 spares short lists
  // frequent rebuilds.
  if (pending.empty() && holes_[stage] * 4 < list.size() + 16) return;
  const auto bit = BitOf(stage);
  const auto bySequence = [](const Component* a, const Component* b) {
    return a->sequence_ < b->sequence_;
  };
  // The list is already in sequence order, so sorting the newcomers is enough for one linear merge
  // of the two.
  std::sort(pending.begin(), pending.end(), bySequence);
  std::vector<Component*> merged;
  merged.reserve(list.size() - holes_[stage] + pending.size());
  std::size_t p = 0;
  for (Component* c : list) {
    if (c == nullptr) continue;
    while (p < pending.size() && pending[p]->sequence_ < c->sequence_)
      merged.push_back(pending[p++]);
    merged.push_back(c);
  }
  while (p < pending.size()) merged.push_back(pending[p++]);
  for (std::size_t i = 0; i < merged.size(); ++i) {
    // Dropped holes and inserted newcomers shift positions, so every index is rewritten; Leave
    // would otherwise blank another component's slot.
    merged[i]->stageIndex_[stage] = static_cast<std::uint32_t>(i);
    merged[i]->pendingStages_ = static_cast<std::uint8_t>(merged[i]->pendingStages_ & ~bit);
  }
  pending.clear();
  list.swap(merged);
  holes_[stage] = 0;
}

void StageLists::Run(ComponentStage which) {
  const int stage = static_cast<int>(which);
  Merge(stage);
  auto& list = lists_[stage];
  // Components that join during the stage are visited from its next run on.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->enabledCalled_ || !c->started_) continue;
    switch (which) {
      case ComponentStage::Update:
        c->Update();
        break;
      case ComponentStage::LateUpdate:
        c->LateUpdate();
        break;
      case ComponentStage::FixedUpdate:
        c->FixedUpdate();
        break;
    }
  }
}
