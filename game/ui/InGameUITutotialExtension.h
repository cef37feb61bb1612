#pragma once

#include "ui/InGameUIManager.h"

// The interface of the tutorial level: after the start sequence it can begin the tutorial on its
// own, whatever the level's tutorial switches say.
class InGameUITutotialExtension : public InGameUIManager {
 public:
  bool startTutoAfterLoading = false;

  void ContinueStartGameAnimation(SceneObject* caller) override;

 private:
  TimedSequence StartGameAnimationTwo();
};
