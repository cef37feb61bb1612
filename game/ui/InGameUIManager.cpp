#include "ui/InGameUIManager.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"

void InGameUIManager::Awake() {
  (void)Controller();
}

InLevelController* InGameUIManager::Controller() {
  if (InLevelController* known = controller_.Get()) return known;
  // The canvas may be built before "MainController"; look again when it is first needed.
  InLevelController* found = nullptr;
  if (SceneObject* main = GetRuntime().Find("MainController")) {
    found = main->Get<InLevelController>();
  }
  if (found == nullptr) found = GetRuntime().FindObjectOfType<InLevelController>();
  if (found != nullptr) controller_ = found->HandleAs<InLevelController>();
  return found;
}

void InGameUIManager::OnEnable() {
  InLevelController::OnStartGameAnimation.Subscribe(this, &InGameUIManager::OnStartGameAnimation);
  InLevelController::OnPauseCountDown.Subscribe(this, &InGameUIManager::OnPauseCountDown);
  InLevelController::OnResumeCountDown.Subscribe(this, &InGameUIManager::OnResumeCountDown);
  InLevelController::OnGameWin.Subscribe(this, &InGameUIManager::OnGameWin);
  InLevelController::OnGameLose.Subscribe(this, &InGameUIManager::OnGameLose);
}

void InGameUIManager::OnDisable() {
  InLevelController::OnStartGameAnimation.Unsubscribe(this, &InGameUIManager::OnStartGameAnimation);
  InLevelController::OnPauseCountDown.Unsubscribe(this, &InGameUIManager::OnPauseCountDown);
  InLevelController::OnResumeCountDown.Unsubscribe(this, &InGameUIManager::OnResumeCountDown);
  InLevelController::OnGameWin.Unsubscribe(this, &InGameUIManager::OnGameWin);
  InLevelController::OnGameLose.Unsubscribe(this, &InGameUIManager::OnGameLose);
}

void InGameUIManager::PlaceBomb() {
  OnPlantBomb.Raise();
}

void InGameUIManager::ShowInformationPanel() {
  OnShowInformationPanel.Raise();
}

// Until the full opening sequence exists, play starts as soon as the level announces itself.
void InGameUIManager::OnStartGameAnimation(int /*killLimit*/, int /*targetNumber*/) {
  StartCountDown();
  InLevelController::isInTransition = false;
}

void InGameUIManager::OnPauseCountDown() {
  StopSequence(countDown_);
}

void InGameUIManager::OnResumeCountDown() {
  StartCountDown();
}

void InGameUIManager::OnGameWin() {
  StopSequence(countDown_);
}

void InGameUIManager::OnGameLose() {
  if (InLevelController* controller = Controller()) controller->StopAllSequences();
  StopSequence(countDown_);
}

void InGameUIManager::StartCountDown() {
  // One clock only: a resume while the countdown still runs must not make it run twice as fast.
  StopSequence(countDown_);
  if (InLevelController* controller = Controller()) {
    countDown_ = StartSequence(controller->CountDown());
  }
}
