/*
 * Watches the building's isDead flag every frame and, once it is set, makes the level controller's
 * DriveAway call for this object a single time.
 */
#include "structures/HighBuildingSpecial.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "structures/BuildingHealth.h"

void HighBuildingSpecial::Awake() {
  if (auto* health = Object().Get<BuildingHealth>())
    buildingHealth = health->HandleAs<BuildingHealth>();
  if (auto* controller = GetRuntime().FindObjectOfType<InLevelController>()) {
    inLevelController = controller->HandleAs<InLevelController>();
  }
}

void HighBuildingSpecial::Update() {
  const BuildingHealth* health = buildingHealth.Get();
  if (health == nullptr || !health->isDead || hasGetIndex) return;
  InLevelController* controller = inLevelController.Get();
  if (controller == nullptr) return;
  controller->GetAttractiveIndex();
  controller->DriveAway(&Object(), 2, 1.0f);
  // Set only after the call has gone out, so while no controller is found the attempt is repeated
  // next frame.
  hasGetIndex = true;
}
