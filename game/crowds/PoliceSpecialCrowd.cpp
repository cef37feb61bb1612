/*
 * Ties the police members together through one static event. A change of health by HPController
 * raises it, and the handler of each subscribed member switches on its own light and schedules the
 * switch-off. SetUp has to find the light first, since without a handle both handlers do nothing.
 */
#include "crowds/PoliceSpecialCrowd.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"

void PoliceSpecialCrowd::OnEnable() {
  OnTurnOnSearchLightEvent.Subscribe(this, &PoliceSpecialCrowd::OnTurnOnSearchLight);
}

// The event is static and outlives its members, so a member takes its subscription back here;
// otherwise a later raise would still reach it.
void PoliceSpecialCrowd::OnDisable() {
  OnTurnOnSearchLightEvent.Unsubscribe(this, &PoliceSpecialCrowd::OnTurnOnSearchLight);
}

void PoliceSpecialCrowd::SetUp() {
  TakeCommonReferences();
  if (SceneObject* light = Object().Find("SearchLight")) {
    searchLight = light->Handle();
    light->SetActive(false);
  }
  hp = crowdData.policeFullHP;
  // What one hit point is worth as a share of full health: 0.25 for a full HP of 4.
  hpPercentage = 1.f / static_cast<float>(crowdData.policeFullHP);
  UseFirstChildAsLook();
}

void PoliceSpecialCrowd::HPController(int hurtValue, int timeToDestroy) {
  IndividualCrowd::HPController(hurtValue, timeToDestroy);
  TurnOnSearchLight();
}

void PoliceSpecialCrowd::HPAddingController(int healValue, int timeToDestroy) {
  IndividualCrowd::HPAddingController(healValue, timeToDestroy);
}

void PoliceSpecialCrowd::TurnOnSearchLight() {
  if (!OnTurnOnSearchLightEvent.Empty()) OnTurnOnSearchLightEvent.Raise();
}

void PoliceSpecialCrowd::OnTurnOnSearchLight() {
  if (SceneObject* light = searchLight.Get()) light->SetActive(true);
  // One more switch-off per hurt: the first of a burst ends the light, the later ones find it off.
  Schedule(&PoliceSpecialCrowd::EndSearchLight, 10.f);
}

void PoliceSpecialCrowd::EndSearchLight() {
  if (SceneObject* light = searchLight.Get()) light->SetActive(false);
}

IndividualCrowd::Headcount PoliceSpecialCrowd::CountedIn() const {
  return {&InLevelController::policeNumber, &InLevelController::currentPoliceCount,
          &InLevelController::DeductPoliceNumber, 6};
}
