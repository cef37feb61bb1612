/*
 * Holds the running tweens and advances them once per frame. Start adds a tween, AfterUpdate moves
 * it along, and Prune erases it once it has ended or been nested in a sequence. The calls that end
 * tweens walk a snapshot of shared pointers, because completion callbacks may start or end other
 * tweens while the loop runs.
 */
#include "tween/TweenSystem.h"

#include <algorithm>

#include "core/Runtime.h"

using tween_detail::TweenCore;

TweenSystem::TweenSystem(Runtime& runtime) : EngineSystem(SystemPlace::Tweens), runtime_(runtime) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(Runtime& runtime) {
  return runtime.GetOrAddSystem<TweenSystem>();
}

TweenSystem& TweenSystem::Current() {
  return Of(Runtime::Current());
}

double TweenSystem::Now(bool unscaled) const {
  return unscaled ? runtime_.RealTimeExact() : runtime_.GameTimeExact();
}

void TweenSystem::Start(const std::shared_ptr<TweenCore>& tween) {
  if (!tween) return;
  (updating_ ? added_ : tweens_).push_back(tween);
}

void TweenSystem::AfterUpdate(float /*deltaTime*/) {
  updating_ = true;
  // Tweens made by callbacks during this loop wait in added_, so the list does not move under it.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<TweenCore> tween = tweens_[i];
    if (tween->Nested() || tween->Done()) continue;
    if (!tween->Alive()) {
      tween->Kill();
      continue;
    }
    tween->Advance();
  }
  // Cleared before Prune, which returns early while it is set. The new tweens are joined on last
  // to keep creation order: with A and B running, B ended and C just added, the list becomes A, C.
  updating_ = false;
  Prune();
  tweens_.insert(tweens_.end(), added_.begin(), added_.end());
  added_.clear();
}

void TweenSystem::SceneUnloaded() {
  for (const auto& tween : Snapshot()) {
    // Killing fires no callbacks, so nothing from the old scene runs here.
    if (!tween->HasAnyTarget() || !tween->Alive()) tween->Kill();
  }
  Prune();
}

std::vector<std::shared_ptr<TweenCore>> TweenSystem::Snapshot() const {
  std::vector<std::shared_ptr<TweenCore>> all;
  all.reserve(tweens_.size() + added_.size());
  for (const auto* list : {&tweens_, &added_}) {
    for (const auto& t : *list) {
      if (!t->Nested() && !t->Done()) all.push_back(t);
    }
  }
  return all;
}

// A callback inside AfterUpdate can reach this through Kill or Complete. Erasing then would shift
// the list under a loop whose count is already fixed, so ended tweens stay until the loop is over.
void TweenSystem::Prune() {
  if (updating_) return;
  const auto ended = [](const std::shared_ptr<TweenCore>& t) { return t->Nested() || t->Done(); };
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), ended), tweens_.end());
  added_.erase(std::remove_if(added_.begin(), added_.end(), ended), added_.end());
}

// An unset target matches nothing, as SameAs needs both sides set, so the result is then 0.
int TweenSystem::Kill(const TweenTarget& target, bool complete) {
  int ended = 0;
  for (const auto& tween : Snapshot()) {
    // Tested again although the snapshot held only running tweens: the completion callback of an
    // earlier one may have ended this one, which is then not counted.
    if (tween->Done() || !tween->target.SameAs(target)) continue;
    if (complete) tween->Finish(true);
    tween->Kill();
    ++ended;
  }
  Prune();
  return ended;
}

int TweenSystem::Complete(const TweenTarget& target, bool withCallbacks) {
  int ended = 0;
  for (const auto& tween : Snapshot()) {
    if (tween->Done() || !tween->target.SameAs(target)) continue;
    tween->Finish(withCallbacks);
    ++ended;
  }
  Prune();
  return ended;
}

int TweenSystem::KillAll(bool complete) {
  int ended = 0;
  for (const auto& tween : Snapshot()) {
    if (tween->Done()) continue;
    if (complete) tween->Finish(true);
    tween->Kill();
    ++ended;
  }
  Prune();
  return ended;
}

bool TweenSystem::IsTweening(const TweenTarget& target) const {
  const auto all = Snapshot();
  return std::any_of(all.begin(), all.end(),
                     [&](const auto& t) { return t->target.SameAs(target); });
}

int TweenSystem::RunningCount() const {
  return static_cast<int>(Snapshot().size());
}
