#pragma once

#include "core/Component.h"
#include "core/Ref.h"

class BuildingHealth;
class InLevelController;

// The ruin of a high building drives the people around it away, once.
class HighBuildingSpecial : public Component {
 public:
  Ref<BuildingHealth> buildingHealth;
  bool hasGetIndex = false;
  Ref<InLevelController> inLevelController;

  void Awake() override;
  void Update() override;
};
