// The end of play: pause and resume, the win and lose panels, and leaving the level (restart,
// next level, the main menu), always through the loading scene.
#include <charconv>

#include "ads/OzmirAds.h"
#include "audio/AudioListener.h"
#include "audio/SoundPlayer.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "level/LoadLevelManager.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "ui/Canvas.h"
#include "ui/DissolveEffect.h"
#include "ui/Image.h"
#include "ui/InGameUIManager.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UITweens.h"

using SaveLoadSystem::SaveSystem;

namespace {

constexpr const char* kLoadingScene = "LoadingScene";

void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* object = o.Get()) object->SetActive(shown);
}

Image* ImageOf(const Ref<SceneObject>& o) {
  SceneObject* object = o.Get();
  return object != nullptr ? object->Get<Image>() : nullptr;
}

void RemoveFlyingBomb(Runtime& rt) {
  // The path relies on throwBombAnim adding "(Clone)" to its copy's name. That sequence looks its
  // copy up again after each wait, so destroying the copy here in mid-flight just makes the
  // remaining steps on it do nothing.
  if (SceneObject* flying = rt.Find("Canvas/ThrowBomb(Clone)")) rt.Destroy(*flying);
}

void RaiseMissionBook(const Ref<SceneObject>& missionPanel) {
  if (SceneObject* panel = missionPanel.Get()) {
    if (Canvas* canvas = panel->Get<Canvas>()) canvas->sortingOrder = 40;
  }
}

}  // namespace

// ---- pause

void InGameUIManager::OnPauseGameClicked() {
  const float h = CanvasSize().y;
  StopSequence(waitForDeactivePausePanel_);  // a pause right after a resume keeps its panel
  if (SceneObject* panel = pausePanel.Get()) {
    panel->SetActive(true);
    panel->GetTransform().SetLocalPosition({0.f, h});
    Tweens::LocalMoveY(panel->GetTransform(), 0.f, 0.3f);
  }
  if (SceneObject* deploying = bombsDeployingPanel.Get()) {
    Tweens::LocalMoveY(deploying->GetTransform(), -h, 0.3f);
  }
  AudioListener::SetPaused(true);
  Show(largeMapCam, true);
  StopSequence(pauseRoutine_);
  pauseRoutine_ = StartSequence(PauseGame());
}

// The wait is as long as the 0.3 s slides, so time stops once the panels have arrived. Keeping
// this sequence in pauseRoutine_ is what lets a quick resume call it off.
TimedSequence InGameUIManager::PauseGame() {
  co_await Wait(kPauseDelay);
  GetRuntime().SetTimeScale(0.f);
}

void InGameUIManager::OnResumeGameClicked() {
  // A resume before the pause has stopped time cancels that stop: the game keeps running.
  StopSequence(pauseRoutine_);
  Show(largeMapCam, false);
  AudioListener::SetPaused(false);
  GetRuntime().SetTimeScale(1.f);
  waitForDeactivePausePanel_ = StartSequence(WaitForDeactivePausePanel());
  const float h = CanvasSize().y;
  if (SceneObject* deploying = bombsDeployingPanel.Get()) {
    Tweens::LocalMoveY(deploying->GetTransform(), 0.f, 0.3f);
  }
  if (SceneObject* panel = pausePanel.Get()) {
    Tweens::LocalMoveY(panel->GetTransform(), h, 0.3f);
  }
}

// Hides the panel after it has slid out. If a player resumes and pauses again 0.1 s later, this
// would hide the new pause's panel 0.2 s into it, hence the stop in OnPauseGameClicked.
TimedSequence InGameUIManager::WaitForDeactivePausePanel() {
  co_await Wait(kPauseDelay);
  Show(pausePanel, false);
}

// ---- lose

void InGameUIManager::OnGameLose() {
  Runtime& rt = GetRuntime();
  RemoveFlyingBomb(rt);
  if (InLevelController* controller = Controller()) controller->StopAllSequences();
  Show(pauseButton, false);
  // Stopping the controller's sequences does not reach the countdown, which belongs to this
  // component, so it is stopped by its own handle.
  StopSequence(countDownRoutine);
  Show(losePanel, true);
  if (Image* shade = ImageOf(losePanel)) Tweens::Fade(*shade, 0.8f, 0.3f);
  if (SceneObject* area = losePanelSafeArea.Get()) {
    Tweens::LocalMoveY(area->GetTransform(), 0.f, 0.4f);
  }
  RaiseMissionBook(missionPanel);
  StartSequence(GameLoseTaskAnimation());
}

TimedSequence InGameUIManager::GameLoseTaskAnimation() {
  co_await Wait(0.5f);
  if (SoundPlayer* player = oneShotPlayer.Get()) player->PlayOneShot(openBook);
  ShowMissionPanel();
  co_await Wait(1.5f);
  if (SoundPlayer* player = oneShotPlayer.Get()) player->PlayOneShot(loseSound);
  CloseMissionPanel();
  if (SceneObject* sub = loseSubPanel.Get()) Tweens::LocalMoveY(sub->GetTransform(), 0.f, 0.4f);
}

// ---- win

void InGameUIManager::OnGameWin() {
  Runtime& rt = GetRuntime();
  RemoveFlyingBomb(rt);
  try {
    // The saved number is the scene index less one: winning scene 4 saves 3. This comes before the
    // IsLastLevel check below, which reads the saved level back. A failed write is noted and the
    // win goes on.
    SaveSystem::SaveLevel(rt.ActiveSceneIndex() - 1);
  } catch (const SaveFileError& e) {
    NoteSaveProblem(e.what());
  }
  // The sequence toggles the panel, so it is started only when the panel is open; otherwise it
  // would open it.
  if (isBombChoosingPanelOpened) StartSequence(BombsChoosingAnimation());
  Show(pauseButton, false);
  StopSequence(countDownRoutine);
  Show(gameWinPanel, true);
  if (SceneObject* area = winPanelSafeArea.Get()) {
    Tweens::LocalMoveY(area->GetTransform(), 0.f, 0.4f);
  }
  if (Image* shade = ImageOf(gameWinPanel)) Tweens::Fade(*shade, 0.8f, 0.3f);
  if (SceneObject* panel = gameWinPanel.Get()) {
    Tweens::LocalMoveY(panel->GetTransform(), 0.f, 0.4f);
  }
  RaiseMissionBook(missionPanel);
  // On the last level there is no next one: its button leads to the main menu instead.
  if (TextLabel* next = nextLevelLabel.Get(); next != nullptr && IsLastLevel()) {
    next->SetLocalizationKey("level.exit");
  }
  StartSequence(GameWinTaskAnimation());
}

TimedSequence InGameUIManager::GameWinTaskAnimation() {
  for (std::size_t line : {std::size_t{1}, std::size_t{2}}) {
    if (line >= missionBookLines.size()) continue;
    if (TextLabel* label = missionBookLines[line].Get()) {
      for (DissolveEffect* effect : label->Object().GetAllInChildren<DissolveEffect>(true)) {
        effect->Play();
      }
    }
  }
  // Every civilian kill allowed but not used is worth a coin.
  int killed = 0;
  if (TextLabel* label = killedNumber.Get()) {
    // Reads the kill count back from its label. Parsing stops at the first character after the
    // leading digits, and an empty text or a number above 32767 leaves killed at 0.
    std::int16_t k = 0;
    const std::string& text = label->Text();
    if (std::from_chars(text.data(), text.data() + text.size(), k).ec == std::errc{}) killed = k;
  }
  int winReward = 0;
  if (InLevelController* controller = Controller()) winReward = controller->levelData.winReward;
  // With a reward of 10, a limit of 5 and 2 kills this gives 13; 7 kills would give 8, as kills
  // past the limit cost a coin each.
  const int coins = winReward + killingRestrict - killed;
  try {
    // Banked before the first wait, so the reward does not depend on the animation reaching its
    // end. If loading throws, nothing is written over the stored coins.
    SaveSystem::SaveCoin(SaveSystem::LoadCoin() + coins);
  } catch (const SaveFileError& e) {
    NoteSaveProblem(e.what());
  }
  co_await Wait(0.5f);
  if (SoundPlayer* player = oneShotPlayer.Get()) player->PlayOneShot(openBook);
  ShowMissionPanel();
  co_await Wait(0.3f);
  StartSequence(AddCoins(coins));
  co_await Wait(1.5f);
  CloseMissionPanel();
}

TimedSequence InGameUIManager::AddCoins(int coins) {
  if (coins <= 0) co_return;  // nothing to count (1 / coins would wait for ever)
  // Counting from 0 takes one wait more than there are coins: 4 coins make five waits of 0.25 s,
  // so "+4" shows after about 1.25 s.
  const float w = 1.f / static_cast<float>(coins);
  for (int i = 0; i <= coins; ++i) {
    co_await Wait(w);
    if (TextLabel* label = coinText.Get()) label->SetText("+" + std::to_string(i));
  }
}

// ---- leaving the level

bool InGameUIManager::IsLastLevel() {
  int level = 0;
  try {
    level = SaveSystem::LoadLevel();
  } catch (const SaveFileError&) {
    level = GetRuntime().ActiveSceneIndex() - 1;
  }
  // The opposite of the test in OnNextLevelClicked; change both together, or the label and the
  // button disagree.
  return level >= GetRuntime().Scenes().Count() - 2;
}

void InGameUIManager::LoadLoadingScene() {
  GetRuntime().LoadScene(std::string(kLoadingScene));
}

void InGameUIManager::OnRestartGameClicked() {
  // A restart costs one heart, paid before the scene is loaded. If the hearts cannot be read or
  // written the level is not left; with none remaining the player goes to the menu.
  int hearts = 0;
  try {
    hearts = SaveSystem::LoadHeart();
  } catch (const SaveFileError& e) {
    NoteSaveProblem(e.what());  // a damaged hearts file is left as it is
    return;
  }
  if (hearts < 1) {
    OnExitToMenuClicked();
    return;
  }
  try {
    SaveSystem::SaveHeart(hearts - 1);
  } catch (const SaveFileError& e) {
    NoteSaveProblem(e.what());
    return;
  }
  // Undoes both effects of a pause before leaving, as time may be stopped and sound paused at this
  // point.
  GetRuntime().SetTimeScale(1.f);
  AudioListener::SetPaused(false);
  LoadLevelManager::targetlevel = GetRuntime().ActiveSceneIndex();
  LoadLoadingScene();
}

void InGameUIManager::OnExitToMenuClicked() {
  GetRuntime().SetTimeScale(1.f);
  AudioListener::SetPaused(false);
  if (OzmirAds* ads = ozmirAds.Get()) ads->ShowInterstitialAd();
  LoadLevelManager::targetlevel = 0;
  LoadLoadingScene();
}

void InGameUIManager::OnNextLevelClicked() {
  int level = 0;
  try {
    level = SaveSystem::LoadLevel();
  } catch (const SaveFileError& e) {
    NoteSaveProblem(e.what());
    return;
  }
  // With 12 scenes, level 9 leads to scene 11, the last index; level 10 fails the test, since
  // scene 12 would not exist.
  if (level < GetRuntime().Scenes().Count() - 2) {
    LoadLevelManager::targetlevel = level + 2;
    if (OzmirAds* ads = ozmirAds.Get()) ads->ShowInterstitialAd();
    LoadLoadingScene();
    return;
  }
  // The last level: what a player expects of "next" there is the way back to the menu.
  OnExitToMenuClicked();
}
