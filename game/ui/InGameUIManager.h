#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "assets/SoundClip.h"
#include "assets/Sprite.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/Runtime.h"
#include "core/TimedSequence.h"
#include "level/LevelDataSheet.h"
#include "tween/TweenSequence.h"
#include "ui/ColorGradient.h"

class InLevelController;
class Button;
class TextLabel;
class UIRect;
class Image;
class Slider;
class Joystick;
class DissolveEffect;
class SoundPlayer;
class OzmirAds;

// The in-level interface, on the root canvas "Canvas": counters, value tags, the start sequence
// and mission book, the bomb panel, plant and information buttons, the throw-bomb animation, the
// alert bar, the wanted poster's photo, and the pause, win and lose panels. It owns no rules: it
// answers the level's events and turns them into labels, panels and animations, and its buttons
// call the level controller's operations. The level's countdown runs on this component.
class InGameUIManager : public Component {
 public:
  // ---- fields, in declaration order (the scene sets the public ones)
  Ref<Button> plantBombButtonRight;
  Ref<Button> plantBombButtonLeft;
  Ref<Button> informationButtonRight;
  Ref<Button> informationButtonLeft;

 private:
  Ref<InLevelController> inLevelController;
  LevelDataSheet levelData;

 public:
  Ref<TextLabel> balanceText;
  Ref<SceneObject> bombsDeployingPanel;
  Ref<SceneObject> bombsChoosingPanel;
  Ref<SceneObject> bombsChoosingPanelMask;
  Ref<SceneObject> pausePanel;
  Ref<SceneObject> gameWinPanel;
  Ref<SceneObject> pauseButton;
  Ref<SceneObject> startPanel;
  Ref<SceneObject> losePanel;
  Ref<SceneObject> losePanelSafeArea;
  Ref<SceneObject> winPanelSafeArea;
  Ref<SceneObject> loseSubPanel;
  Ref<SceneObject> coinImage;
  Ref<SceneObject> potionImage;
  Ref<SceneObject> alertLevelIcon;
  Ref<Image> alertLevelSliderBackground;
  Ref<SoundPlayer> oneShotPlayer;
  SoundClip writeSomething;
  SoundClip openBook;
  SoundClip loseSound;
  SoundClip winSound;
  SoundClip burnSound;

 private:
  SequenceHandle countDownRoutine;
  bool isBombChoosingPanelOpened = false;
  Ref<UIRect> thisRect;

 public:
  Ref<TextLabel> coinText;
  Ref<TextLabel> killedNumber;
  Ref<TextLabel> tool0Q;
  Ref<TextLabel> tool1Q;
  Ref<TextLabel> tool2Q;
  Ref<TextLabel> populationNumber;
  Ref<TextLabel> civilianNumberText;
  Ref<TextLabel> ptuNumberText;
  Ref<TextLabel> policeNumberText;

 private:
  int killingRestrict = 0;

 public:
  Ref<TextLabel> countDownText;
  Template civilianChangingTag;
  Template deathChangingTag;
  Template moneyChangingTag;
  Template policeChangingTag;
  Template ptuChangingTag;
  Ref<SceneObject> largeMapCam;
  Ref<UIRect> largeMapPanel;
  Ref<UIRect> S_LoadingPanel;
  Ref<UIRect> largeMapMask;
  Ref<UIRect> largeMap;

 private:
  Vec3 largeMapPos{};
  bool holdLargeMapPos = false;

 public:
  Ref<SceneObject> continueStartAnimationButton;
  Ref<TextLabel> clickAnywhereToContinueText;
  Ref<TextLabel> tipsText;

 private:
  TweenSequence continueStartAnimationSequence;

 public:
  Ref<Slider> alertLevelSlider;
  Ref<Image> bombImage;
  ColorGradient countdownGradient;
  Ref<SceneObject> joystickArea;
  Ref<SceneObject> buttonsParentLeft;
  Ref<SceneObject> buttonsParentRight;
  Ref<SceneObject> missionPanel;
  Ref<UIRect> missionPanelBookBackground;
  Ref<SceneObject> bombPlantingMask;
  Ref<Joystick> joystick;
  std::vector<Sprite> bombImages;
  Template throwBombImage;
  Ref<Image> chosenBombImage;
  std::vector<Ref<Image>> bombsUI;
  Ref<DissolveEffect> targetCrowdPicture;
  Ref<SceneObject> eliminatedPic;
  Ref<TextLabel> noteText;

 private:
  bool isTargetDead = false;

 public:
  Ref<UIRect> countDownPanel;
  Ref<TextLabel> watchCountDown;
  Ref<SceneObject> targetIcon;
  Ref<SceneObject> startPanelMissionBookMask;
  std::vector<Ref<TextLabel>> missionBookLines;
  std::string tipsSource;

 private:
  std::vector<std::string> tips;

 public:
  static inline Event<> OnPlantBomb;
  static inline Event<> OnShowInformationPanel;
  static inline Event<> TutorialNext;

 private:
  float waitFor1Sec = 1.f;
  SequenceHandle onWatchCountdownRefreshRoutine;
  std::vector<std::pair<int, int>> valueChangeTagStack;
  bool isValueTagCorEnded = true;

 public:
  std::array<bool, 5> tutorials{};
  Ref<OzmirAds> ozmirAds;

 private:
  SequenceHandle idleAlertLevelRoutine;
  SequenceHandle activeAlertLevelRoutine;
  Vec2 rightButtonHide{-200.f, 200.f};
  Vec2 rightButtonShow{-325.f, 75.f};
  Vec2 leftButtonHide{200.f, 200.f};
  Vec2 leftButtonShow{325.f, 75.f};

 public:
  // The money label's resting colour; a failed purchase flashes it red and back.
  static constexpr Color kBalanceColour{0.f, 0.774f, 0.125f, 1.f};
  // Resume within this long of a pause cancels the pause's pending stop of time.
  static constexpr float kPauseDelay = 0.3f;

  // ---- lifecycle
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // ---- buttons and public operations
  virtual void ContinueStartGameAnimation(SceneObject* caller);
  void ShowMissionPanel();
  void CloseMissionPanel();
  void PlaceBomb();
  void ShowInformationPanel();
  void OnThrowBombImage(int index, SceneObject* Ihit);
  void OnAlertLevelChanged(int level, bool isRaising);
  void OnAlertLevelChangedUnimportant(int level);

  // ---- what tests, the bot and the end-of-level code read
  [[nodiscard]] bool CountDownRunning() const { return countDownRoutine.Running(); }
  [[nodiscard]] bool IsBombChoosingPanelOpened() const { return isBombChoosingPanelOpened; }
  [[nodiscard]] bool IsTargetDead() const { return isTargetDead; }
  [[nodiscard]] const std::vector<std::string>& Tips() const { return tips; }
  [[nodiscard]] std::size_t QueuedValueTags() const { return valueChangeTagStack.size(); }
  [[nodiscard]] int KillingRestrict() const { return killingRestrict; }
  // The countdown label's text for a countdown of `text` tenths of a second.
  [[nodiscard]] static std::string CountDownLabel(const std::string& text);
  // The last failure to write the player's progress, shown on the end panels ("" when none).
  [[nodiscard]] const std::string& SaveProblem() const { return saveProblem_; }
  Ref<TextLabel> saveProblemText;
  // The next-level button's label (it leads to the main menu on the last level).
  Ref<TextLabel> nextLevelLabel;

 private:
  // 5.1
  void OnBalanceTextChanged(std::string text);
  void OnKilledNumberChanged(std::string text);
  void OnPopulationNumberChanged(std::string text);
  void OnCountDownNumberChanged(std::string text);
  void OnCivilianNumberChanged(std::string text);
  void OnPTUNumberChanged(std::string text);
  void OnPoliceNumberChanged(std::string text);
  void OnDisplayValueChangedTag(int value, int type);
  TimedSequence ValueTagAnim(int value, int type);
  // 5.2
  void OnStartGameAnimation(int killLimit, int targetNumber);
  void OnPauseCountDown();
  void OnResumeCountDown();
  void OnInsufficientBalance();
  TimedSequence StartGameAnimation(int killLimit, int targetNumber);
  TimedSequence StartGameAnimationTwo();
  TimedSequence WaitForCloseMissionPanel();
  TimedSequence InsufficientBalance();
  // 5.3
  void OnChooseBombsClicked();
  void OnChooseBombAnim(int bomb);
  void OnToolsChanged();
  void OnEnablePlantButton(bool isEnable);
  void OnPlantBombSuccessful(float plantLength);
  void ReenableBombPlantingMask();
  TimedSequence BombsChoosingAnimation();
  TimedSequence throwBombAnim(Sprite sprite, Ref<SceneObject> Ihit);
  void ShowToolCounts();
  // 5.4
  TimedSequence ActiveAlertLevel(int level, bool isRaising);
  TimedSequence IdleAlertLevel();
  // 5.5
  void OnPauseGameClicked();
  void OnResumeGameClicked();
  void OnGameLose();
  void OnGameWin();
  void OnRestartGameClicked();
  void OnNextLevelClicked();
  void OnExitToMenuClicked();
  TimedSequence PauseGame();
  TimedSequence WaitForDeactivePausePanel();
  TimedSequence GameLoseTaskAnimation();
  TimedSequence GameWinTaskAnimation();
  TimedSequence AddCoins(int coins);
  // 5.6
  void OnRefreshTargetPhoto();
  void OnTargetDeath();
  void OnWatchCountDownRefresh(int time);
  TimedSequence OnRefreshTargetPhotoRoutine();
  TimedSequence OnWatchCountdownRefreshRoutine(int time);

  [[nodiscard]] InLevelController* Controller();
  [[nodiscard]] Vec2 CanvasSize();
  void LoadLoadingScene();
  [[nodiscard]] bool IsLastLevel();
  void NoteSaveProblem(const std::string& what);
  void OnSaveProblem(const std::string& what);
  void HideSaveProblem();

  SequenceHandle pauseRoutine_;
  SequenceHandle waitForDeactivePausePanel_;
  std::string saveProblem_;
};
