#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/Sprite.h"
#include "core/Component.h"
#include "core/DeadRefPruner.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/Runtime.h"
#include "level/EntityManagerSheet.h"
#include "level/LevelDataSheet.h"
#include "physics/LayerMask.h"

class SoundPlayer;
class ParticleEffect;
class Collider2D;
class IndividualSpeechBubbleController;
class SoundClip;

// The rules of one level, on the scene object "MainController": money, counters, the crowd,
// buying and planting bombs, tools, the countdown, the alert level and the outcome.
class InLevelController : public Component {
 public:
  // ---- events (program-wide; docs/events.md says when each is raised and what it carries)
  using SetBombEventHandler = Event<int, Sprite, float>;
  using UITextChangedEventHandler = Event<std::string>;
  using StartGameEventHandler = Event<int, int>;

  static inline SetBombEventHandler OnSetBombEvent;
  static inline Event<> OnInsufficientBalance;
  static inline UITextChangedEventHandler OnBalanceTextChanged;
  static inline UITextChangedEventHandler OnKilledNumberChanged;
  static inline UITextChangedEventHandler OnPopulationNumberChanged;
  static inline UITextChangedEventHandler OnCountDownNumberChanged;
  static inline UITextChangedEventHandler OnCivilianNumberChanged;
  static inline UITextChangedEventHandler OnPTUNumberChanged;
  static inline UITextChangedEventHandler OnPoliceNumberChanged;
  static inline StartGameEventHandler OnStartGameAnimation;
  static inline Event<> OnPauseCountDown;
  static inline Event<> OnResumeCountDown;
  static inline Event<> OnPauseGameClicked;
  static inline Event<> OnResumeGameClicked;
  static inline Event<> OnRestartGameClicked;
  static inline Event<> OnNextLevelClicked;
  static inline Event<> OnExitToMenuClicked;
  static inline Event<> OnChooseBombsClicked;
  static inline Event<float> OnPlantBombSuccessful;
  static inline Event<int> OnChooseBombAnim;
  static inline Event<int, SceneObject*> OnThrowBombImage;
  static inline Event<> OnToolsChanged;
  static inline Event<int, int> OnGiveWantedReward;
  static inline Event<int, bool> OnAlertLevelChangedUI;
  static inline Event<int> OnAlertLevelChangedUIUnimportant;
  static inline Event<> OnGameWin;
  static inline Event<> OnGameLose;
  static inline Event<int, int> OnPopulationChangeValueTagAnim;

  // ---- program-wide flags
  static std::int32_t alertLevelValue;  // backing of the `alertLevel` property
  static std::int32_t alertLevel() { return alertLevelValue; }
  static void SetAlertLevel(std::int32_t v) { alertLevelValue = v < 0 ? 0 : (v > 100 ? 100 : v); }
  static inline bool isInTransition = true;
  static inline bool isToolsSelected = false;

  // ---- fields, in the order of the level's data
  Ref<SceneObject> mainCam;
  Ref<SceneObject> mainCamParent;
  Ref<SceneObject> playerSpy;
  Vec3 camPos{};
  float countDowner = 0.1f;  // the countdown's reusable wait, seconds
  bool isClickWaiting = false;
  std::int32_t money = 0;
  std::int32_t killedNumber = 0;
  std::int32_t countDownNum = 0;  // tenths of a second
  std::vector<std::int32_t> attractiveIndex;
  std::vector<Ref<SceneObject>> attractiveObjective;
  std::vector<Ref<SceneObject>> crowds;
  std::int32_t crowdsNumber = 0;
  std::int32_t equippedNumber = 0;
  std::int32_t policeNumber = 0;
  Template crowdsTemplate;
  Template crowdEquippedTemplate;
  Template targetCrowdTemplate;
  Template policeTemplate;
  Ref<SceneObject> crowdBackground;
  std::int32_t indexTotal = 0;
  std::vector<Template> bombs;
  Ref<SceneObject> setBombBackground;
  std::int32_t bombIndex = 0;
  LayerMask crowdsMask;
  Ref<SoundPlayer> cashPlayer;
  Ref<SoundPlayer> cashErrorPlayer;
  Ref<SoundPlayer> fusingPlayer;
  Ref<SoundPlayer> c4BeepPlayer;
  Ref<SoundPlayer> oneShotPlayer;
  Ref<SceneObject> toxicSmoke;
  Ref<SceneObject> healingSmoke;
  bool isGameEnding = false;
  Ref<SceneObject> hpBarParent;
  Template hpBarTemplate;
  Ref<SceneObject> speechBubbleParent;
  Template speechBubbleTemplate;
  // By the member's instance id, which no later object takes again: a slot's address does get
  // reused, and a person born where a dead one was must not find that one's bubble.
  std::map<int, Ref<IndividualSpeechBubbleController>> currentSpeechBubbles;
  LevelDataSheet levelData;
  EntityManagerSheet entityData;
  std::vector<Sprite> bombImages;
  Template bombRadiusVisualiser;
  std::vector<Vec2> randomSpawnPoints;
  std::vector<std::string> policeSounds;  // clip names
  std::string policeSiren;
  Ref<SoundPlayer> sirenPlayer;
  std::int32_t currentCivilianCount = 0;
  std::int32_t currentPTUCount = 0;
  std::int32_t currentPoliceCount = 0;
  std::int32_t lastTimeSinceAlertLevelRaised = -1;
  std::int32_t decreaseAlertLevelBonus = 0;
  std::int32_t savedBalanceText = -1;
  std::int32_t savedKilledNumber = -1;
  std::int32_t savedPopulationNumber = -1;
  float savedCountDownNumber = -1.f;
  std::int32_t savedCivilianNumber = -1;
  std::int32_t savedPTUNumber = -1;
  std::int32_t savedPoliceNumber = -1;

  [[nodiscard]] std::int32_t CrowdsNumber() const { return crowdsNumber; }
  [[nodiscard]] std::int32_t EquippedNumber() const { return equippedNumber; }
  [[nodiscard]] std::int32_t PoliceNumber() const { return policeNumber; }

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  // ---- set-up, state and counters
  void OnMoneyChange();
  SceneObject* HPBarInstantiator();
  void SpeechBubbleInstantiator(SceneObject* target, int message);
  void RemoveSpeechBubble(SceneObject* target);
  void DeductCivilianNumber(bool death);
  void DeductPTUNumber(bool death);
  void DeductPoliceNumber(bool death);
  void EveryHalfSec();
  void EveryThreeSec();

  // ---- bomb choosing, purchase and planting (buttons)
  void BombsChoosing();
  void Bomb0Clicked();
  void Bomb1Clicked();
  void Bomb2Clicked();
  void Bomb3Clicked();
  void Bomb4Clicked();
  void Bomb5Clicked();
  void Bomb6Clicked();
  void Tool0Clicked();
  void Tool1Clicked();
  void Tool2Clicked();
  bool BuyBombs();
  // Runs on the spy's component.
  TimedSequence PlantBomb(Ref<ParticleEffect> smokeParticle, Ref<Collider2D> target);
  static int PriceOf(int bombIndex);

  // ---- crowd population
  void GetAttractiveIndex();
  SceneObject* GetRandomAttract();
  void RandomSpawn(SceneObject& crowd);
  void GetRandomAttractObject();
  void StartAttract(int a);
  void Addcrowds(int r);
  TimedSequence AddCrowdRoutine(int r);
  void AddCrowd(int number);
  void AttractCrowdNow(Vec3 position, int range, int attractiveIndexValue);
  TimedSequence acn(Vec3 position, int range, int attractiveIndexValue);
  void DriveAway(SceneObject* building, int range, float detectBonus);
  bool GetRandomDetectIndex(float detectBonus, SceneObject* building);

  // ---- countdown, alert level, win and lose
  TimedSequence CountDown();  // runs on the interface's component
  void PauseCountDown();
  void UnpauseCountDown();
  void IsAllBuildingsDestroyed();
  TimedSequence Ending();
  void GameWin();
  void GameLose();
  void OnAlertLevelChanged(int value);
  TimedSequence DecreaseAlertLevelByTime();
  void OnTargetDeathGiveReward();
  void PauseGame();
  void ResumeGame();
  void RestartGame();
  void ExitToMenu();
  void NextLevelButton();

  // ---- tools (the tool sequence runs on the spy's component)
  TimedSequence ToolActivation();
  TimedSequence Healing();
  TimedSequence ShakePositionReset(float shakeDuration);

  // ---- the dirty bomb's poison cloud
  void StartToxic();
  TimedSequence Toxic();

 private:
  TimedSequence ClickWait();
  void ChooseIndex(int index);
  void PlaceStartingMember(const Template& tmpl, std::int32_t& counter);
  SceneObject* SpawnReinforcement(const Template& tmpl);
  void CheckKillLimit();
  void PlayPoliceShout();
  void Earthquake();
  // Colliders of crowd members (on `crowdsMask`) in a circle, or in an axis-aligned box.
  std::vector<Collider2D*> CrowdsInCircle(Vec2 centre, float radius);
  std::vector<Collider2D*> CrowdsInBox(Vec2 centre, Vec2 size);

  DeadRefPruner crowdsPruner_;
};
