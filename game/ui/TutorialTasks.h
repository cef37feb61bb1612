#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

class Tutorial;

// The steps of a tutorial that ask the player to do something rather than read: such a step
// goes on by itself once the player has done it (its next button, if it has one, still works).
// Sits beside the `Tutorial` and watches the level while one of those steps shows.
class TutorialTasks : public Component {
 public:
  enum class Task {
    None,           // read it, then next
    Walk,           // walk the spy a few steps
    OpenBombs,      // open the bomb panel
    ChooseBomb,     // pick a bomb the money allows on the panel and close it
    ReachBuilding,  // walk up to a building, so that the plant button lights up
    Plant,          // press the plant button: a bomb goes in
    Potion,         // drink a potion
  };
  // How far the spy walks before the walking step counts as done, world units.
  static constexpr float kWalkDistance = 1.5f;
  // Where the next button stands (canvas units): under a read step's text in the middle of the
  // screen, or at the bottom's middle under an acted step's text.
  static constexpr Vec2 kReadNextAt{0.f, -170.f};
  static constexpr Vec2 kReadNextSize{300.f, 110.f};
  static constexpr Vec2 kActedNextAt{0.f, 24.f};
  static constexpr Vec2 kActedNextSize{260.f, 96.f};
  // The band the texts of acted steps stand in, from the bottom's middle.
  static constexpr Vec2 kActedTextAt{0.f, 130.f};
  static constexpr Vec2 kActedTextSize{980.f, 200.f};
  // The same above the open bomb panel (whose top is 470 units over the bottom), under the
  // counters.
  static constexpr Vec2 kOverPanelTextAt{0.f, 640.f};
  static constexpr Vec2 kOverPanelNextAt{0.f, 520.f};

  // One entry per step of the tutorial, in its order: what it asks, and the place in the street
  // its arrow shows, if any (the building to walk up to).
  std::vector<Task> tasks;
  std::vector<std::optional<Vec2>> places;

  [[nodiscard]] static Task FromName(const std::string& name);
  [[nodiscard]] static std::string NameOf(Task task);

  // The step on screen, -1 while none shows (before the first, closed, or past the last).
  [[nodiscard]] int StepOnScreen() const;
  // The task of the step on screen; None while no step shows or the step is only read.
  [[nodiscard]] Task TaskOnScreen() const;
  [[nodiscard]] std::optional<Vec2> PlaceOnScreen() const;
  // Steps that went on because the player did what they asked, in the order they were done.
  [[nodiscard]] const std::vector<int>& StepsDone() const { return done_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnChooseBombAnim(int index);
  void OnPlantBombSuccessful(float deployTime);
  void OnThrowBombImage(int potion, SceneObject* spy);
  [[nodiscard]] bool Done(Task task) const;
  void PlaceStep(bool acted, bool overPanel);
  [[nodiscard]] bool PanelOpen() const;
  void FollowStep();

  Ref<Tutorial> tutorial_;
  int watching_ = -1;  // the step the flags below belong to
  Vec2 walkFrom_{};
  bool choseBomb_ = false;
  bool planted_ = false;
  bool drank_ = false;
  bool overPanel_ = false;  // the step's text stands above the open bomb panel
  std::vector<int> done_;
};
