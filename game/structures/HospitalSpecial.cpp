/*
 * A repeating five-second timer, started in Awake, takes one off the controller's killed count and
 * adds one person to the crowds, provided the hospital stands and the random draw comes out 0.
 */
#include "structures/HospitalSpecial.h"

#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "structures/BuildingHealth.h"

void HospitalSpecial::Awake() {
  if (auto* health = Object().Get<BuildingHealth>())
    buildingHealth = health->HandleAs<BuildingHealth>();
  if (SceneObject* main = GetRuntime().Find("MainController")) {
    if (auto* controller = main->Get<InLevelController>()) {
      inLevelController = controller->HandleAs<InLevelController>();
    }
  }
  Schedule(&HospitalSpecial::DelayedLoop, 5.f, 5.f);
}

void HospitalSpecial::DelayedLoop() {
  BuildingHealth* health = buildingHealth.Get();
  // The timer keeps running in these cases; the tick is just skipped.
  if (InLevelController::isInTransition || !Object().CompareTag("Hospital") || health == nullptr ||
      health->isDead) {
    return;
  }
  if (Random::Int(0, 4) != 0) return;
  InLevelController* controller = inLevelController.Get();
  // With nobody killed there is no one to bring back, and the count must not drop below zero.
  if (controller == nullptr || controller->killedNumber == 0) return;
  controller->killedNumber -= 1;
  controller->Addcrowds(1);
}
