#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "nav/NavigationField.h"

class SpyPlayer;
class InLevelController;
class InGameUIManager;
class BuildingHealth;
class Collider2D;
class TutorialTasks;

// Plays a level the way a player would, with nothing but a player's controls: each frame it
// reports a joystick direction to the spy, it presses the bomb panel's buttons to choose a bomb
// and the plant button to plant it. It walks the spy along the streets (a navigation field over
// the level's walkable area) to the nearest building that still stands and is not already
// doomed by the bombs on it, and there plants the bomb that finishes the building most cheaply,
// or the strongest it can pay for.
//
// Its few choices of its own (which of two equally near buildings, where to go when stuck) come
// from a generator seeded with `seed`, apart from the engine's random source, so the bot never
// changes what the game itself draws: the same seed plays the same game.
class AutoplayBot : public Component {
 public:
  std::uint64_t seed = 1;
  // An idle player: taps the opening's prompt (without it a level never starts) and nothing else.
  bool onlyStartsTheLevel = false;
  // After the end: presses "next" on the win panel, "retry" on the lose panel.
  bool goesOnAfterTheEnd = false;
  // Presses the pause button this many seconds into play (once).
  std::optional<double> pauseAfter;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // What the bot has done so far (for tests and the result line).
  [[nodiscard]] int BombsPlanted() const { return planted_; }

 private:
  enum class State { Walking, Choosing, Chosen, Planting, Potion };
  struct Pending {
    Ref<BuildingHealth> building;
    int damage;
    double until;  // game time by which the bomb has gone off (or was defused)
  };

  void FindScene();
  void OnEnablePlantButton(bool usable);
  void OnPlantBombSuccessful(float deployTime);
  [[nodiscard]] int PendingDamage(const BuildingHealth& building) const;
  [[nodiscard]] bool Doomed(const BuildingHealth& building) const;
  [[nodiscard]] BuildingHealth* ChooseTarget(Vec2 from);
  // People within a blast's reach of `building`.
  [[nodiscard]] int PeopleAround(const BuildingHealth& building) const;
  // The bomb index to plant on `building` with the money there is; -1 when none.
  [[nodiscard]] int ChooseBomb(const BuildingHealth& building) const;
  [[nodiscard]] Vec2 SteerTowards(Vec2 from, const BuildingHealth& building);
  [[nodiscard]] std::uint32_t NextRandom();
  // The potion worth drinking now (a tool index of BombIndex), -1 for none: time when the
  // countdown runs short, the earthquake when many buildings still stand late in the level,
  // healing right after a blast near the spy. Only potions the player owns.
  [[nodiscard]] int ChoosePotion(double now);
  // Starts drinking `potion`: chooses its button; the plant button then uses it.
  void BeginPotion(int potion);
  void StepPotion(double now);
  [[nodiscard]] int StandingBuildings() const;

  // What the bot does through the level's interface (AutoplayBotInterface.cpp): it presses the
  // interface's buttons and holds the joystick as a gamepad would.
  bool PressInterface(const char* button);
  void Steer(Vec2 direction);
  // One frame of choosing `chosenBomb_` on the bomb panel; true once the panel is closed on it.
  bool ChooseThroughPanel();
  // On the end panels: the next level after a win, the same level again after a loss.
  void GoOnAfterTheEnd();
  // The pause button, once, `pauseAfter` seconds after the countdown began.
  void PauseWhenAsked();
  double playSince_ = -1.0;
  bool pausedOnce_ = false;
  // Starts choosing `bomb` for `building` while the spy walks on to it.
  void BeginChoosingOnTheWay(int bomb, BuildingHealth& building);

  // A tutorial's step on screen, acted out as it asks (AutoplayBotTutorial.cpp): walking, the
  // bomb panel, a bomb chosen, the walk to the building the arrow shows, the plant button, a
  // potion; a step that is only read is read through with next. True while a step holds the
  // bot's hands this frame; `dir` is where it walks.
  bool FollowTutorial(double now, Vec2 at, Vec2& dir);
  // The building the tutorial's arrow shows in the street (the nearest to its first place), else
  // the bot's own choice.
  [[nodiscard]] BuildingHealth* TutorialBuilding(Vec2 from);
  // Presses the plant button beside `building` with `bomb` chosen; true once planting began.
  bool PlantHere(double now, BuildingHealth& building, int bomb);
  // The potion a tutorial's potion step drinks: one that harms nobody; -1 when none is owned.
  [[nodiscard]] static int HarmlessPotion();
  Ref<TutorialTasks> tutorial_;
  bool tutorialLooked_ = false;
  int tutorialStep_ = -1;  // the step the bot last acted on

  Ref<SpyPlayer> spy_;
  Ref<InLevelController> controller_;
  Ref<InGameUIManager> interface_;
  Ref<BuildingHealth> target_;
  State state_ = State::Walking;
  int chosenBomb_ = -1;
  int chosenFrames_ = 0;
  int panelStep_ = 0;
  State afterChoosing_ = State::Chosen;  // where the panel's choice leads
  int panelFrames_ = 0;
  std::map<const BuildingHealth*, double> avoidUntil_;
  Ref<BuildingHealth> plantingOn_;
  bool plantUsable_ = false;
  bool plantStarted_ = false;
  float plantTime_ = 0.f;
  double lockedUntil_ = 0.0;
  std::vector<Pending> pending_;
  std::map<const BuildingHealth*, std::unique_ptr<NavigationField>> fields_;
  std::uint64_t rng_ = 0;
  // Progress check: a spy that has not come closer for a while gives up on its target.
  double lastProgressTime_ = 0.0;
  float bestDistance_ = 0.f;
  int planted_ = 0;
  int potion_ = -1;
  int potionFrames_ = 0;
  double nextPotionTime_ = 0.0;
  // The last blast the bot's own bombs made: where and when (healing follows it).
  Vec2 lastBlastAt_{};
  double lastBlastTime_ = -100.0;
};
