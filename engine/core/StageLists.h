#pragma once

#include <cstddef>
#include <vector>

#include "core/FrameStage.h"

class Component;

// Per component stage (Update, LateUpdate, FixedUpdate): the live components (enabled, active,
// started) whose class does something there, in creation order. The frame loops visit only
// these. Leaving a list leaves a hole (nullptr); joining waits and is merged in, in creation
// order, when the stage next runs, so a component joining during a stage is called from the
// stage's next run on.
class StageLists {
 public:
  // Joins every stage the component's class takes part in (at the stage's next run).
  void Join(Component& component);
  // Leaves every stage at once: no more per-frame calls until it joins again.
  void Leave(Component& component);
  // Calls the stage's method of every listed component that is enabled and started.
  void Run(ComponentStage stage);

 private:
  void Merge(int stage);

  std::vector<Component*> lists_[kComponentStageCount];
  std::vector<Component*> pending_[kComponentStageCount];
  std::size_t holes_[kComponentStageCount] = {0, 0, 0};
};
