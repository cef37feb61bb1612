#pragma once

#include "level/InLevelController.h"

// Hears a level's outcome (the first win or loss after it was cleared). It subscribes under a
// key of its own, so it leaves the level's events as it found them.
class LevelOutcomeListener {
 public:
  LevelOutcomeListener() {
    InLevelController::OnGameWin.Subscribe(this, [this] { Decide(true); });
    InLevelController::OnGameLose.Subscribe(this, [this] { Decide(false); });
  }
  LevelOutcomeListener(const LevelOutcomeListener&) = delete;
  LevelOutcomeListener& operator=(const LevelOutcomeListener&) = delete;
  ~LevelOutcomeListener() {
    InLevelController::OnGameWin.Unsubscribe(this);
    InLevelController::OnGameLose.Unsubscribe(this);
  }

  // Forgets the last outcome, for the next level of a run through several.
  void Clear() { decided_ = false; }
  [[nodiscard]] bool Decided() const { return decided_; }
  [[nodiscard]] bool Won() const { return won_; }

 private:
  void Decide(bool won) {
    if (decided_) return;
    decided_ = true;
    won_ = won;
  }
  bool decided_ = false;
  bool won_ = false;
};
