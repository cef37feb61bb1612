#include "level/PauseOnLeaving.h"

#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "platform/AppLifecycle.h"

void PauseOnLeaving::OnEnable() {
  AppLifecycle::OnWillEnterBackground.Subscribe(this, &PauseOnLeaving::OnWillEnterBackground);
}

void PauseOnLeaving::OnDisable() {
  AppLifecycle::OnWillEnterBackground.Unsubscribe(this, &PauseOnLeaving::OnWillEnterBackground);
}

void PauseOnLeaving::OnWillEnterBackground() {
  // The opening sequence, the end panels and a pause already open are transitions: nothing runs
  // on there that a pause would stop.
  if (InLevelController::isInTransition) return;
  if (auto* controller = Object().Get<InLevelController>()) controller->PauseGame();
}
