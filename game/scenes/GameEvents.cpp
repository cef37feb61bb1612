/*
 * Adds up the current handler counts of a fixed list of static events, grouped by the class that
 * owns them. It only reads, so it can be called before a scene is loaded and again after it is
 * unloaded, and the two totals compared. A single total says that a handler was left, not on which
 * event.
 */
#include "scenes/GameEvents.h"

#include "crowds/PTUSpecialCrowd.h"
#include "crowds/PoliceSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "level/InLevelController.h"
#include "platform/AppLifecycle.h"
#include "player/RayTest.h"
#include "player/SpyPlayer.h"
#include "structures/BombExploding.h"
#include "ui/InGameUIManager.h"

namespace {

// Takes the events by reference, so nothing is copied. The fold over + has no value for an empty
// list, so each call must name at least one event.
template <class... Events>
std::size_t Sum(const Events&... events) {
  return (events.HandlerCount() + ...);
}

}  // namespace

std::size_t GameEventHandlerCount() {
  using C = InLevelController;
  // The list is kept by hand: an event added to one of these classes goes unnoticed until it is
  // named here. Events that share a name, such as OnAlertLevelChanged, are listed under each
  // owning class.
  return Sum(C::OnSetBombEvent, C::OnInsufficientBalance, C::OnBalanceTextChanged,
             C::OnKilledNumberChanged, C::OnPopulationNumberChanged, C::OnCountDownNumberChanged,
             C::OnCivilianNumberChanged, C::OnPTUNumberChanged, C::OnPoliceNumberChanged,
             C::OnStartGameAnimation, C::OnPauseCountDown, C::OnResumeCountDown,
             C::OnPauseGameClicked, C::OnResumeGameClicked, C::OnRestartGameClicked,
             C::OnNextLevelClicked, C::OnExitToMenuClicked, C::OnChooseBombsClicked,
             C::OnPlantBombSuccessful, C::OnChooseBombAnim, C::OnThrowBombImage, C::OnToolsChanged,
             C::OnGiveWantedReward, C::OnAlertLevelChangedUI, C::OnAlertLevelChangedUIUnimportant,
             C::OnGameWin, C::OnGameLose, C::OnPopulationChangeValueTagAnim) +
         Sum(InGameUIManager::OnPlantBomb, InGameUIManager::OnShowInformationPanel,
             InGameUIManager::TutorialNext) +
         Sum(BombExploding::OnThrowBombImage) +
         Sum(PTUSpecialCrowd::OnDetectedBombs, PTUSpecialCrowd::OnDriveAwayCrowdEvent,
             PTUSpecialCrowd::OnAlertLevelChanged) +
         Sum(PoliceSpecialCrowd::OnTurnOnSearchLightEvent) + Sum(RayTest::OnAlertLevelChanged) +
         Sum(SpyPlayer::OnEnablePlantButton) +
         Sum(TargetCrowd::OnRefreshTargetPhoto, TargetCrowd::OnTargetDeath,
             TargetCrowd::OnWatchCountDownRefresh) +
         Sum(AppLifecycle::OnWillEnterBackground, AppLifecycle::OnDidEnterForeground);
}
