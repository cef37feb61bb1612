/*
 * Records contacts per pair and later turns them into calls. Touch stamps a pair with the current
 * step, EndStep derives from the stamps which pairs touch, and Queue lists those that differ from
 * what was last reported. Dispatch and Flush both hand keys to Process, which compares touching
 * with reported, calls the components through Deliver and erases finished pairs. pairs_ and
 * byCollider_ must stay in step: a key is listed under both of its colliders until Erase removes
 * it.
 */
#include "physics/TriggerTracker.h"

#include <algorithm>
#include <memory>

#include "core/SceneObject.h"
#include "physics/Collider2D.h"

namespace {
bool Destroying(const Collider2D& c) {
  return c.Object().IsDestroying();
}
}  // namespace

// The smaller creation order goes in the upper 32 bits, so argument order does not matter and
// sorting keys sorts pairs by earlier collider, then the other. Orders 7 and 3 give (3 << 32) | 7.
// This needs orders that fit in 32 bits.
TriggerTracker::Key TriggerTracker::KeyOf(const Collider2D& a, const Collider2D& b) {
  const std::uint64_t lo = std::min(a.CreationOrder(), b.CreationOrder());
  const std::uint64_t hi = std::max(a.CreationOrder(), b.CreationOrder());
  return (lo << 32) | hi;
}

// The queued flag keeps a key from entering changed_ twice.
void TriggerTracker::Queue(Key key, Pair& pair) {
  if (pair.queued) return;
  pair.queued = true;
  changed_.push_back(key);
}

void TriggerTracker::Touch(Collider2D& a, Collider2D& b) {
  const Key key = KeyOf(a, b);
  auto [it, inserted] = pairs_.try_emplace(key);
  Pair& pair = it->second;
  if (inserted) {
    const bool aFirst = a.CreationOrder() < b.CreationOrder();
    pair.first = aFirst ? &a : &b;
    pair.second = aFirst ? &b : &a;
    byCollider_[&a].push_back(key);
    byCollider_[&b].push_back(key);
  }
  pair.touchedAt = step_;
}

void TriggerTracker::EndStep() {
  for (auto& [key, pair] : pairs_) {
    if (Destroying(*pair.first) || Destroying(*pair.second)) continue;
    const bool touching = pair.touchedAt == step_;
    // Example: a reported pair parts in step 5 and is queued, then touches again in step 6.
    // Touching equals reported again, so Process finds the key but sends nothing.
    if (touching == pair.touching) continue;
    pair.touching = touching;
    if (touching != pair.reported) Queue(key, pair);
  }
}

void TriggerTracker::Removed(const Collider2D& collider) {
  auto it = byCollider_.find(&collider);
  if (it == byCollider_.end()) return;
  if (quiet_) {
    Drop(collider);
    return;
  }
  for (Key key : it->second) {
    Pair& pair = pairs_.at(key);
    pair.touching = false;
    // Step numbers start at 1 with the first BeginStep, so 0 matches no step and Touching answers
    // false at once.
    pair.touchedAt = 0;
    // Queued even if never reported, so that Process gets to erase the pair.
    Queue(key, pair);
  }
}

bool TriggerTracker::Touching(const Collider2D& a, const Collider2D& b) const {
  auto it = pairs_.find(KeyOf(a, b));
  // Compares the stamp, not the touching flag, which is only brought up to date in EndStep.
  return it != pairs_.end() && it->second.touchedAt == step_;
}

bool TriggerTracker::Reported(const Collider2D& a, const Collider2D& b) const {
  auto it = pairs_.find(KeyOf(a, b));
  return it != pairs_.end() && it->second.reported;
}

void TriggerTracker::Dispatch() {
  if (changed_.empty()) return;
  // Swapping leaves changed_ empty, so whatever handlers queue meanwhile waits for the next
  // dispatch.
  std::vector<Key> keys;
  keys.swap(changed_);
  Process(keys);
}

void TriggerTracker::Flush(const Collider2D& collider) {
  auto it = byCollider_.find(&collider);
  if (it == byCollider_.end()) return;
  // The collider left the world before this, so all its pairs stopped touching and wait in the
  // queue; handling them here (and forgetting the rest) leaves nothing that would dangle.
  std::vector<Key> mine = it->second;
  std::sort(mine.begin(), mine.end());
  std::erase_if(changed_,
                [&](Key key) { return std::binary_search(mine.begin(), mine.end(), key); });
  for (Key key : mine) {
    auto p = pairs_.find(key);
    if (p != pairs_.end()) p->second.touching = false;
  }
  Process(mine);
  auto left = byCollider_.find(&collider);
  if (left == byCollider_.end()) return;
  // Copied because Erase shrinks, and finally removes, the list being read.
  const std::vector<Key> rest = left->second;
  for (Key key : rest) Erase(key);
}

void TriggerTracker::Drop(const Collider2D& collider) {
  auto it = byCollider_.find(&collider);
  if (it == byCollider_.end()) return;
  const std::vector<Key> keys = it->second;
  for (Key key : keys) Erase(key);
}

void TriggerTracker::Process(std::vector<Key>& keys) {
  // Handlers may switch colliders off while this runs; that only marks pairs and queues them
  // again for the next dispatch (it never frees a collider), so each pair is looked up afresh.
  std::sort(keys.begin(), keys.end());
  // Cleared before any handler runs, so a change made by a handler can queue the pair again.
  for (Key key : keys) {
    auto it = pairs_.find(key);
    if (it != pairs_.end()) it->second.queued = false;
  }
  for (Key key : keys) {
    auto it = pairs_.find(key);
    if (it == pairs_.end() || !it->second.reported || it->second.touching) continue;
    // The flag changes before the calls, so a handler asking Reported sees the new state. The
    // iterator is not used after them.
    it->second.reported = false;
    Collider2D& first = *it->second.first;
    Collider2D& second = *it->second.second;
    if (quiet_) continue;
    Deliver(first, second, false);
    Deliver(second, first, false);
  }
  for (Key key : keys) {
    auto it = pairs_.find(key);
    if (it == pairs_.end() || it->second.reported || !it->second.touching) continue;
    Collider2D& first = *it->second.first;
    Collider2D& second = *it->second.second;
    if (quiet_ || Destroying(first) || Destroying(second)) continue;
    it->second.reported = true;
    Deliver(first, second, true);
    Deliver(second, first, true);
  }
  for (Key key : keys) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    const Pair& p = it->second;
    // A pair queued again by a handler stays for the next dispatch.
    if (!p.touching && !p.reported && !p.queued) Erase(key);
  }
}

void TriggerTracker::Erase(Key key) {
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return;
  const Collider2D* first = it->second.first;
  const Collider2D* second = it->second.second;
  if (it->second.queued) {
    std::erase(changed_, key);
  }
  pairs_.erase(it);
  Unlink(first, key);
  Unlink(second, key);
}

void TriggerTracker::Unlink(const Collider2D* collider, Key key) {
  auto it = byCollider_.find(collider);
  if (it == byCollider_.end()) return;
  auto& keys = it->second;
  auto pos = std::find(keys.begin(), keys.end(), key);
  if (pos != keys.end()) {
    *pos = keys.back();
    keys.pop_back();
  }
  if (keys.empty()) byCollider_.erase(it);
}

void TriggerTracker::Deliver(Collider2D& self, Collider2D& other, bool enter) {
  SceneObject& object = self.Object();
  const auto hears = [&object] { return object.ActiveInHierarchy() && !object.IsDestroying(); };
  if (!hears()) return;
  // Components added by a handler hear from the next call on; a handler that switches the
  // object off ends the round for it.
  const std::size_t count = object.Components().size();
  for (std::size_t i = 0; i < count && i < object.Components().size(); ++i) {
    // The shared pointer keeps the component alive through its own call, even if the handler
    // removes it from the object.
    std::shared_ptr<Component> c = object.Components()[i];
    if (enter) {
      c->OnTriggerEnter2D(other);
    } else {
      c->OnTriggerExit2D(other);
    }
    if (!hears()) return;
  }
}
