#include "ui/TutorialTasks.h"

#include "common/BombIndex.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "player/SpyPlayer.h"
#include "ui/InGameUIManager.h"
#include "ui/TextLabel.h"
#include "ui/Tutorial.h"
#include "ui/UIFactory.h"

TutorialTasks::Task TutorialTasks::FromName(const std::string& name) {
  if (name == "walk") return Task::Walk;
  if (name == "openBombs") return Task::OpenBombs;
  if (name == "chooseBomb") return Task::ChooseBomb;
  if (name == "reachBuilding") return Task::ReachBuilding;
  if (name == "plant") return Task::Plant;
  if (name == "potion") return Task::Potion;
  return Task::None;
}

std::string TutorialTasks::NameOf(Task task) {
  switch (task) {
    case Task::Walk:
      return "walk";
    case Task::OpenBombs:
      return "openBombs";
    case Task::ChooseBomb:
      return "chooseBomb";
    case Task::ReachBuilding:
      return "reachBuilding";
    case Task::Plant:
      return "plant";
    case Task::Potion:
      return "potion";
    case Task::None:
      break;
  }
  return "";
}

void TutorialTasks::Awake() {
  if (auto* tutorial = Object().Get<Tutorial>()) tutorial_ = tutorial->HandleAs<Tutorial>();
}

void TutorialTasks::OnEnable() {
  InLevelController::OnChooseBombAnim.Subscribe(this, &TutorialTasks::OnChooseBombAnim);
  InLevelController::OnPlantBombSuccessful.Subscribe(this, &TutorialTasks::OnPlantBombSuccessful);
  InLevelController::OnThrowBombImage.Subscribe(this, &TutorialTasks::OnThrowBombImage);
}

void TutorialTasks::OnDisable() {
  InLevelController::OnChooseBombAnim.Unsubscribe(this, &TutorialTasks::OnChooseBombAnim);
  InLevelController::OnPlantBombSuccessful.Unsubscribe(this, &TutorialTasks::OnPlantBombSuccessful);
  InLevelController::OnThrowBombImage.Unsubscribe(this, &TutorialTasks::OnThrowBombImage);
}

// Only what happens while a step shows counts for it: a bomb chosen before the step that asks
// for one does not skip it.
void TutorialTasks::OnChooseBombAnim(int index) {
  FollowStep();
  if (!BombIndex::IsBomb(index)) return;
  const auto* controller = GetRuntime().FindObjectOfType<InLevelController>();
  choseBomb_ = controller == nullptr || InLevelController::PriceOf(index) <= controller->money;
}

void TutorialTasks::OnPlantBombSuccessful(float) {
  FollowStep();
  const auto* controller = GetRuntime().FindObjectOfType<InLevelController>();
  if (controller != nullptr && BombIndex::IsBomb(controller->bombIndex)) planted_ = true;
}

void TutorialTasks::OnThrowBombImage(int, SceneObject*) {
  FollowStep();
  drank_ = true;
}

int TutorialTasks::StepOnScreen() const {
  const Tutorial* tutorial = tutorial_.Get();
  if (tutorial == nullptr) return -1;
  const int step = tutorial->TutoNow() - 1;
  if (step < 0 || step >= static_cast<int>(tutorial->tutoObjects.size())) return -1;
  // A closed step is off the screen though the tutorial has not gone on.
  const TextLabel* text = tutorial->tutoObjects[static_cast<std::size_t>(step)].tutoText.Get();
  if (text == nullptr || !text->Object().ActiveSelf()) return -1;
  return step;
}

TutorialTasks::Task TutorialTasks::TaskOnScreen() const {
  const int step = StepOnScreen();
  if (step < 0 || step >= static_cast<int>(tasks.size())) return Task::None;
  return tasks[static_cast<std::size_t>(step)];
}

std::optional<Vec2> TutorialTasks::PlaceOnScreen() const {
  const int step = StepOnScreen();
  if (step < 0 || step >= static_cast<int>(places.size())) return std::nullopt;
  return places[static_cast<std::size_t>(step)];
}

bool TutorialTasks::Done(Task task) const {
  Runtime& rt = GetRuntime();
  switch (task) {
    case Task::Walk: {
      const auto* spy = rt.FindObjectOfType<SpyPlayer>();
      return spy != nullptr &&
             Vec2::Distance(spy->GetTransform().Position(), walkFrom_) >= kWalkDistance;
    }
    case Task::OpenBombs: {
      const auto* ui = rt.FindObjectOfType<InGameUIManager>();
      return ui != nullptr && ui->IsBombChoosingPanelOpened();
    }
    case Task::ChooseBomb: {
      // Chosen, and the panel closed again, so the next step is seen whole.
      const auto* ui = rt.FindObjectOfType<InGameUIManager>();
      return choseBomb_ && ui != nullptr && !ui->IsBombChoosingPanelOpened();
    }
    case Task::ReachBuilding:
      return SpyPlayer::nearbyStructure() != nullptr;
    case Task::Plant:
      return planted_;
    case Task::Potion:
      return drank_;
    case Task::None:
      break;
  }
  return false;
}

// A step read over the mask has its next button under its text in the middle; a step acted out
// has its text and next button low in the middle, where they hide nothing of the street, or,
// while the bomb panel is open there, above the panel.
void TutorialTasks::PlaceStep(bool acted, bool overPanel) {
  const Tutorial* tutorial = tutorial_.Get();
  if (tutorial == nullptr) return;
  if (SceneObject* next = tutorial->tutoNextButton.Get()) {
    if (!acted) {
      ui::PlaceAt(*next, {0.5f, 0.5f}, {0.5f, 0.5f}, kReadNextAt, kReadNextSize);
    } else {
      ui::PlaceAt(*next, {0.5f, 0.f}, {0.5f, 0.f}, overPanel ? kOverPanelNextAt : kActedNextAt,
                  kActedNextSize);
    }
  }
  const int step = StepOnScreen();
  if (!acted || step < 0) return;
  if (TextLabel* text = tutorial->tutoObjects[static_cast<std::size_t>(step)].tutoText.Get()) {
    ui::PlaceAt(text->Object(), {0.5f, 0.f}, {0.5f, 0.f},
                overPanel ? kOverPanelTextAt : kActedTextAt, kActedTextSize);
  }
}

// A new step on screen starts with nothing done: called before anything is counted, so whatever
// the order of the frame, what the player does for a step is never lost to the step's start.
void TutorialTasks::FollowStep() {
  const int step = StepOnScreen();
  if (step == watching_) return;
  watching_ = step;
  overPanel_ = PanelOpen();
  PlaceStep(TaskOnScreen() != Task::None, overPanel_);
  choseBomb_ = planted_ = drank_ = false;
  if (const auto* spy = GetRuntime().FindObjectOfType<SpyPlayer>()) {
    walkFrom_ = spy->GetTransform().Position();
  }
}

bool TutorialTasks::PanelOpen() const {
  const auto* ui = GetRuntime().FindObjectOfType<InGameUIManager>();
  return ui != nullptr && ui->IsBombChoosingPanelOpened();
}

void TutorialTasks::Update() {
  FollowStep();
  if (const bool open = PanelOpen(); open != overPanel_) {
    overPanel_ = open;
    PlaceStep(TaskOnScreen() != Task::None, open);
  }
  const int step = watching_;
  const Task task = TaskOnScreen();
  if (task == Task::None || !Done(task)) return;
  done_.push_back(step);
  if (Tutorial* tutorial = tutorial_.Get()) tutorial->TutoNext();
  FollowStep();
}
