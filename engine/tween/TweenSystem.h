#pragma once

#include <memory>
#include <vector>

#include "core/EngineSystem.h"
#include "tween/TweenCore.h"
#include "tween/TweenTarget.h"

class Runtime;

// Runs the tweens of a runtime in its after-update stage, after the frame's Update calls, timed
// sequences and scheduled calls and before LateUpdate. Tweens run in game time (and so stand
// still while the time scale is 0) unless one asks for real time.
//
// Timing: a tween started during a frame shows its start in that frame's tween stage and then
// advances by the game time of each later frame, exactly like a wait started at the same moment;
// a tween started from a tween callback (inside this stage) advances from the next frame on.
// Tweens advance in the order they were created.
//
// A tween whose target is gone is killed quietly before it writes anything (no callbacks). When
// a scene is unloaded, tweens without any target end too: they belong to the scene that made them.
class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Runtime& runtime);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The tween system of the runtime, added on first use.
  static TweenSystem& Of(Runtime& runtime);
  static TweenSystem& Current();

  void AfterUpdate(float deltaTime) override;
  void SceneUnloaded() override;

  // Starts running a newly made tween or sequence.
  void Start(const std::shared_ptr<tween_detail::TweenCore>& tween);

  // All running tweens of `target` (sequences count by their own target only). Each returns how
  // many tweens it ended.
  int Kill(const TweenTarget& target, bool complete = false);
  int Complete(const TweenTarget& target, bool withCallbacks = true);
  int KillAll(bool complete = false);
  [[nodiscard]] bool IsTweening(const TweenTarget& target) const;
  [[nodiscard]] int RunningCount() const;

  // The clock tweens read: game time, or real time for unscaled tweens.
  [[nodiscard]] double Now(bool unscaled) const;

 private:
  [[nodiscard]] std::vector<std::shared_ptr<tween_detail::TweenCore>> Snapshot() const;
  void Prune();

  Runtime& runtime_;
  std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens_;  // by creation
  std::vector<std::shared_ptr<tween_detail::TweenCore>> added_;   // made during the update
  bool updating_ = false;
};
