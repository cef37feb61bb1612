/*
 * Leads the player through a list of steps, one on screen at a time. The interface's TutorialNext
 * event and the next button both pause the countdown and end in Advance, which hides the old step
 * and shows the new one, or resumes the countdown when none is left. tutoNow counts the steps
 * shown, so it is the index of the next step, and the one on screen is at tutoNow - 1.
 */
#include "ui/Tutorial.h"

#include "core/SceneObject.h"
#include "ui/InGameUIManager.h"
#include "ui/TextLabel.h"
#include "ui/TextType.h"

namespace {
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void Tutorial::OnEnable() {
  InGameUIManager::TutorialNext.Subscribe(this, &Tutorial::TutoNext);
}

void Tutorial::OnDisable() {
  InGameUIManager::TutorialNext.Unsubscribe(this, &Tutorial::TutoNext);
}

void Tutorial::TutoNext() {
  OnPauseCountDown.Raise();
  Advance();
}

void Tutorial::NextClicked() {
  OnPauseCountDown.Raise();
  // While the text is still typing, a press only completes it and returns; the following press
  // advances.
  if (tutoNow > 0) {
    const TutoObject& step = tutoObjects[static_cast<std::size_t>(tutoNow - 1)];
    if (TextLabel* text = step.tutoText.Get()) {
      if (auto* typer = text->Object().Get<TextType>(); typer != nullptr && !typer->isDone) {
        typer->CompleteParagraph();
        return;
      }
    }
  }
  Advance();
}

void Tutorial::CloseClicked() {
  HideStepOnScreen();
}

void Tutorial::HideStepOnScreen() {
  // Zero means no step has been shown yet, so there is no text to hide.
  if (tutoNow > 0 && tutoNow <= static_cast<int>(tutoObjects.size())) {
    if (TextLabel* text = tutoObjects[static_cast<std::size_t>(tutoNow - 1)].tutoText.Get()) {
      text->Object().SetActive(false);
    }
  }
  SetShown(tutoMask, false);
  SetShown(tutoNextButton, false);
  SetShown(tutoArrow, false);
  SetShown(tutoCloseButton, false);
}

void Tutorial::Advance() {
  if (tutoNow > 0) HideStepOnScreen();
  // With three steps, tutoNow stays at 3 after the last one, so any further call raises the resume
  // event again and shows nothing.
  if (tutoNow > static_cast<int>(tutoObjects.size()) - 1) {
    OnResumeCountDown.Raise();
    return;
  }
  const TutoObject& step = tutoObjects[static_cast<std::size_t>(tutoNow)];
  if (TextLabel* text = step.tutoText.Get()) text->Object().SetActive(true);
  if (step.allowArrow) {
    if (SceneObject* arrow = tutoArrow.Get()) {
      arrow->SetActive(true);
      if (const SceneObject* point = step.arrowPoint.Get()) {
        arrow->GetTransform().SetPosition(point->GetTransform().Position());
      }
      arrow->GetTransform().SetLocalRotation(step.arrowRotation);
    }
  }
  if (step.allowTutoMask) SetShown(tutoMask, true);
  if (step.allowNextButton) SetShown(tutoNextButton, true);
  if (step.allowCloseButton) SetShown(tutoCloseButton, true);
  ++tutoNow;
}

// The arrow keeps to its point while the step shows: a place in the street moves on the screen
// as the camera follows the spy, and a widget moves when the screen changes size.
void Tutorial::LateUpdate() {
  if (tutoNow <= 0 || tutoNow > static_cast<int>(tutoObjects.size())) return;
  const TutoObject& step = tutoObjects[static_cast<std::size_t>(tutoNow - 1)];
  SceneObject* arrow = tutoArrow.Get();
  const SceneObject* point = step.arrowPoint.Get();
  // ActiveSelf matters after CloseClicked, which hides the arrow but leaves tutoNow on the same
  // step.
  if (!step.allowArrow || arrow == nullptr || point == nullptr || !arrow->ActiveSelf()) return;
  arrow->GetTransform().SetPosition(point->GetTransform().Position());
  // A point waiting on the way to a place off the screen turns the arrow towards it.
  arrow->GetTransform().SetLocalRotation(step.arrowRotation +
                                         point->GetTransform().LocalRotation());
}
