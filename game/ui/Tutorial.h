#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Ref.h"

class TextLabel;

// One step of a tutorial: its text (the text's object is shown for the step, and may type itself
// out with a `TextType`), and what else the step shows.
struct TutoObject {
  Ref<TextLabel> tutoText;
  bool allowArrow = false;
  bool allowTutoMask = false;
  bool allowNextButton = false;
  Ref<SceneObject>
      arrowPoint;  // the arrow's tip is put at its world position, turned by its rotation
  bool allowCloseButton = false;
  float arrowRotation = 0.f;  // degrees about z
};

// A list of steps laid over a level. The level's countdown stands still while a step shows and
// runs again once the player has gone past the last step.
class Tutorial : public Component {
 public:
  Ref<SceneObject> tutoMask;
  Ref<SceneObject> tutoNextButton;
  Ref<SceneObject> tutoCloseButton;
  Ref<SceneObject> tutoArrow;
  std::vector<TutoObject> tutoObjects;

  // Raised whenever a step is about to be shown or the next button is pressed.
  static inline Event<> OnPauseCountDown;
  // Raised when the tutorial is advanced past its last step.
  static inline Event<> OnResumeCountDown;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The interface's TutorialNext: shows the next step.
  void TutoNext();
  // The next button: completes a step's typing first, then shows the next step.
  void NextClicked();
  // The close button: hides the step; the countdown stays stopped until TutoNext comes again.
  void CloseClicked();

  // Steps shown so far; the step on screen is the one before.
  [[nodiscard]] int TutoNow() const { return tutoNow; }

 private:
  void Advance();
  void HideStepOnScreen();

  int tutoNow = 0;
};
