#pragma once

#include <cstdint>

#include "core/Event.h"
#include "crowds/IndividualCrowd.h"

// A bomb-squad member: searches the ground for fusing bombs once a second, claims and defuses
// what it finds, raises the alert level and sends people away.
class PTUSpecialCrowd : public IndividualCrowd {
 public:
  static inline Event<SceneObject*, int> OnDetectedBombs;
  static inline Event<SceneObject*, int, float> OnDriveAwayCrowdEvent;
  static inline Event<int> OnAlertLevelChanged;
  std::int32_t firstFoundFrame = 0;
  bool isBombFirstFound = false;

  void SetUp() override;
  void HPController(int hurtValue, int timeToDestroy) override;
  void HPAddingController(int healValue, int timeToDestroy) override;

  void DetectBomb();

 protected:
  [[nodiscard]] Headcount CountedIn() const override;
  [[nodiscard]] std::int32_t FullHP() const override { return crowdData.ptuFullHP; }
};
