#include "level/PauseOnLeaving.h"

#include "core/Runtime.h"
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
  // Paused by the player already (the game's time stands still): the pause panel stays as it is.
  if (GetRuntime().GetTime().timeScale == 0.f) return;
  if (auto* controller = Object().Get<InLevelController>()) controller->PauseGame();
}
