#pragma once

#include "core/Component.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

class InLevelController;

// The in-level interface, on the scene object "Canvas". It owns the plant button's and the
// information button's events and runs the level's countdown.
class InGameUIManager : public Component {
 public:
  static inline Event<> OnPlantBomb;
  static inline Event<> OnShowInformationPanel;
  static inline Event<> TutorialNext;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Buttons.
  void PlaceBomb();
  void ShowInformationPanel();

  // Handlers.
  void OnStartGameAnimation(int killLimit, int targetNumber);
  void OnPauseCountDown();
  void OnResumeCountDown();
  void OnGameWin();
  void OnGameLose();

  [[nodiscard]] bool CountDownRunning() const { return countDown_.Running(); }

 private:
  void StartCountDown();
  [[nodiscard]] InLevelController* Controller();
  Ref<InLevelController> controller_;
  SequenceHandle countDown_;
};
