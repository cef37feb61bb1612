#pragma once

#include "core/Event.h"
#include "crowds/IndividualCrowd.h"

// Police walk and get hurt like civilians; when any of them is hurt, every police member
// switches its search light on for 10 seconds.
class PoliceSpecialCrowd : public IndividualCrowd {
 public:
  static inline Event<> OnTurnOnSearchLightEvent;
  Ref<SceneObject> searchLight;

  void OnEnable() override;
  void OnDisable() override;

  void SetUp() override;
  void HPController(int hurtValue, int timeToDestroy) override;
  void HPAddingController(int healValue, int timeToDestroy) override;

  void TurnOnSearchLight();
  void OnTurnOnSearchLight();
  void EndSearchLight();

 protected:
  [[nodiscard]] Headcount CountedIn() const override;
  [[nodiscard]] std::int32_t FullHP() const override { return crowdData.policeFullHP; }
};
