/*
 * Runs the shared second half of the start sequence to its end, then raises TutorialNext if the
 * flag is set and someone listens.
 */
#include "ui/InGameUITutotialExtension.h"

#include "core/SceneObject.h"

void InGameUITutotialExtension::ContinueStartGameAnimation(SceneObject* caller) {
  if (caller != nullptr) caller->SetActive(false);
  StartSequence(StartGameAnimationTwo());
}

TimedSequence InGameUITutotialExtension::StartGameAnimationTwo() {
  co_await StartSequence(InGameUIManager::StartGameAnimationTwo());
  if (startTutoAfterLoading && !TutorialNext.Empty()) TutorialNext.Raise();
}
