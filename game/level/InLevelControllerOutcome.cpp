/*
 * Decides how a level ends and moves the alert level up and down. The countdown, the kill limit
 * and the destruction of all buildings can each end the level; they test isGameEnding and then set
 * it, so the first to get there shuts out the others. The alert level rises through
 * OnAlertLevelChanged and sinks in DecreaseAlertLevelByTime, which share the time of the last
 * change and a growing bonus.
 */
#include <algorithm>
#include <cstdint>

#include "audio/SoundPlayer.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "level/Saturating.h"
#include "structures/BuildingHealth.h"

namespace {

// Whole seconds of real time since the program started; the alert decay's 10-second rule runs on
// it so that a paused game still counts towards it.
std::int32_t RealSeconds(Runtime& runtime) {
  // The cast cuts the fraction off, so 12.9 counts as 12.
  return static_cast<std::int32_t>(runtime.GetTime().realtimeSinceStartup);
}

}  // namespace

TimedSequence InLevelController::CountDown() {
  // Runs on the interface; the controller may be gone when a wait ends.
  const Ref<InLevelController> self = HandleAs<InLevelController>();
  // A starting value of zero or less skips the loop and goes straight to the outcome.
  while (countDownNum > 0) {
    co_await Wait(countDowner);
    if (!self.Alive()) co_return;
    countDownNum -= 1;
  }
  // Another ending may have begun during the waits; the countdown then finishes without a result.
  if (!isGameEnding) {
    GameLose();
    isGameEnding = true;
  }
}

void InLevelController::PauseCountDown() {
  OnPauseCountDown.Raise();
}

void InLevelController::UnpauseCountDown() {
  OnResumeCountDown.Raise();
}

void InLevelController::CheckKillLimit() {
  // Five kills over the restriction are tolerated while the level runs, but Ending allows none.
  // With a restriction of 20, the 26th kill loses at once, while 23 kills play on and lose at the
  // end.
  if (killedNumber > Saturating::Add(levelData.killRestriction, 5) && !isGameEnding) {
    GameLose();
    isGameEnding = true;
  }
}

void InLevelController::IsAllBuildingsDestroyed() {
  std::size_t dead = 0;
  for (const Ref<SceneObject>& entry : attractiveObjective) {
    const SceneObject* building = entry.Get();
    const auto* health = building != nullptr ? building->Get<BuildingHealth>() : nullptr;
    // An entry that no longer resolves does not count as dead, so a destroyed building must stay
    // in place with isDead set for the level to finish.
    if (health != nullptr && health->isDead) ++dead;
  }
  if (dead >= attractiveObjective.size() && !isGameEnding) {
    StartSequence(Ending());
    isGameEnding = true;
  }
}

TimedSequence InLevelController::Ending() {
  PauseCountDown();
  co_await Wait(1.f);
  // The final explosion's victims of this last second still count.
  if (killedNumber > levelData.killRestriction) {
    GameLose();
  } else {
    GameWin();
  }
}

void InLevelController::GameWin() {
  OnGameWin.Raise();
}

void InLevelController::GameLose() {
  OnGameLose.Raise();
}

void InLevelController::PlayPoliceShout() {
  SoundPlayer* player = oneShotPlayer.Get();
  // The empty test also protects the draw below, whose upper bound would otherwise be -1.
  if (player == nullptr || policeSounds.empty()) return;
  const int pick = Random::Int(0, static_cast<int>(policeSounds.size()) - 1);
  player->PlayOneShot(SoundClip(policeSounds[static_cast<std::size_t>(pick)]));
}

void InLevelController::OnAlertLevelChanged(int value) {
  // Added in 64 bits so that a huge value cannot overflow before the clamp: 95 plus 20 gives 100.
  SetAlertLevel(static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(alertLevel()) + value, 0, 100)));
  // Any change, even a negative one, restarts the quiet period and cancels the bonus built up so
  // far.
  decreaseAlertLevelBonus = 0;
  lastTimeSinceAlertLevelRaised = RealSeconds(GetRuntime());
  OnAlertLevelChangedUI.Raise(alertLevel(), value > 0);

  SoundPlayer* siren = sirenPlayer.Get();
  // While the siren is still sounding, further changes add neither a shout nor a second siren.
  if (siren != nullptr && !siren->IsPlaying()) {
    PlayPoliceShout();
    siren->PlayOneShot(SoundClip(policeSiren));
  }
}

TimedSequence InLevelController::DecreaseAlertLevelByTime() {
  while (true) {
    co_await Wait(static_cast<float>(Random::Int(2, 9)));
    // At level 50 with a bonus of 8 and a draw of 2, the level falls to 40.
    const std::int64_t lowered = static_cast<std::int64_t>(alertLevel()) - Random::Int(1, 2) -
                                 static_cast<std::int64_t>(decreaseAlertLevelBonus);
    SetAlertLevel(static_cast<std::int32_t>(std::clamp<std::int64_t>(lowered, 0, 100)));

    const std::int32_t now = RealSeconds(GetRuntime());
    // -1 means that no change has been recorded yet, so the quiet period is counted from this
    // round.
    if (lastTimeSinceAlertLevelRaised == -1) {
      lastTimeSinceAlertLevelRaised = now;
    } else if (now - lastTimeSinceAlertLevelRaised > 10) {
      // The bonus is added after this round's decrease and so works from the next one. It grows by
      // 4 a round, to 4, 8, 12, until OnAlertLevelChanged clears it.
      decreaseAlertLevelBonus += 4;
    }
    OnAlertLevelChangedUIUnimportant.Raise(alertLevel());
    if (alertLevel() > 20) PlayPoliceShout();
  }
}

void InLevelController::OnTargetDeathGiveReward() {
  money = Saturating::Add(money, levelData.wantedReward);
  OnMoneyChange();
  OnGiveWantedReward.Raise(levelData.wantedReward, 2);
  // The target was counted among the civilians.
  currentCivilianCount -= 1;
}

void InLevelController::PauseGame() {
  OnPauseGameClicked.Raise();
}

void InLevelController::ResumeGame() {
  OnResumeGameClicked.Raise();
}

void InLevelController::RestartGame() {
  OnRestartGameClicked.Raise();
}

void InLevelController::ExitToMenu() {
  OnExitToMenuClicked.Raise();
}

void InLevelController::NextLevelButton() {
  OnNextLevelClicked.Raise();
}
