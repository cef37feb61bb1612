#pragma once

#include "core/Component.h"
#include "core/Ref.h"

class BuildingHealth;
class InLevelController;

// A living hospital now and then brings one killed person back.
class HospitalSpecial : public Component {
 public:
  Ref<BuildingHealth> buildingHealth;
  Ref<InLevelController> inLevelController;

  void Awake() override;
  void DelayedLoop();
};
