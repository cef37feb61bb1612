#pragma once

#include <cstdint>

#include "core/Event.h"
#include "crowds/IndividualCrowd.h"

// The wanted target: a civilian look, a reward on its death, and a camera of its own that takes
// a fresh photo for the wanted poster at random intervals.
class TargetCrowd : public IndividualCrowd {
 public:
  static inline Event<> OnRefreshTargetPhoto;
  static inline Event<> OnTargetDeath;
  static inline Event<int> OnWatchCountDownRefresh;
  Ref<SceneObject> targetCamera;
  std::int32_t minRefreshInterval = 10;
  std::int32_t maxRefreshInterval = 30;

  void SetUp() override;
  TimedSequence WaitForDeath() override;
  void RandomRemove() override {}

  TimedSequence RefreshTargetPhotoRoutine();
};
