// The bot in a tutorial level: each step on screen is done as it asks, through the interface's
// buttons and the joystick, the way a new player follows the arrow; then the level is played on
// as any other.
#include <limits>
#include <string>

#include "common/BombIndex.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "physics/Collider2D.h"
#include "player/SpyPlayer.h"
#include "scenes/AutoplayBot.h"
#include "structures/BuildingHealth.h"
#include "ui/InGameUIManager.h"
#include "ui/TutorialTasks.h"

int AutoplayBot::HarmlessPotion() {
  std::vector<std::int32_t> owned;
  try {
    if (auto counts = SaveLoadSystem::SaveSystem::LoadTool()) owned = *counts;
  } catch (const SaveFileError&) {
  }
  // Healing and time hurt nobody; the earthquake would cost lives the kill limit counts.
  for (int potion : {BombIndex::kHealingTool, BombIndex::kTimeTool}) {
    const auto slot = static_cast<std::size_t>(BombIndex::ToolSlot(potion));
    if (slot < owned.size() && owned[slot] > 0) return potion;
  }
  return -1;
}

BuildingHealth* AutoplayBot::TutorialBuilding(Vec2 from) {
  const TutorialTasks* tasks = tutorial_.Get();
  const InLevelController* controller = controller_.Get();
  if (tasks != nullptr && controller != nullptr) {
    for (const std::optional<Vec2>& place : tasks->places) {
      if (!place) continue;
      BuildingHealth* nearest = nullptr;
      float best = std::numeric_limits<float>::max();
      for (const Ref<SceneObject>& entry : controller->attractiveObjective) {
        SceneObject* o = entry.Get();
        BuildingHealth* b = o != nullptr ? o->Get<BuildingHealth>() : nullptr;
        if (b == nullptr || b->isDead) continue;
        const float d = Vec2::Distance(*place, o->GetTransform().Position());
        if (d < best) {
          best = d;
          nearest = b;
        }
      }
      if (nearest != nullptr) return nearest;
    }
  }
  return ChooseTarget(from);
}

bool AutoplayBot::FollowTutorial(double now, Vec2 at, Vec2& dir) {
  // The tutorial is built with the level: one look finds it (a search every frame would cost
  // the big levels' frames).
  if (!tutorialLooked_) {
    tutorialLooked_ = true;
    if (auto* tasks = GetRuntime().FindObjectOfType<TutorialTasks>()) {
      tutorial_ = tasks->HandleAs<TutorialTasks>();
    }
  }
  const TutorialTasks* tasks = tutorial_.Get();
  InGameUIManager* ui = interface_.Get();
  InLevelController* controller = controller_.Get();
  if (tasks == nullptr || ui == nullptr || controller == nullptr) {
    return PressInterface("tuto-next");  // a tutorial read through, if there is one
  }
  const int step = tasks->StepOnScreen();
  if (step < 0) return false;
  // While a bomb goes in the joystick is locked: the bot waits, as the step's text asks, before
  // it takes on a step that asks for something.
  if (state_ == State::Planting) {
    if (now < lockedUntil_) {
      if (tasks->TaskOnScreen() == TutorialTasks::Task::None) (void)PressInterface("tuto-next");
      return true;
    }
    state_ = State::Walking;
  }
  const bool entering = step != tutorialStep_;
  tutorialStep_ = step;
  BuildingHealth* building = TutorialBuilding(at);
  switch (tasks->TaskOnScreen()) {
    case TutorialTasks::Task::None:
      (void)PressInterface("tuto-next");  // the first press completes the typing
      return true;

    case TutorialTasks::Task::Walk:
    case TutorialTasks::Task::ReachBuilding:
      if (building != nullptr) dir = SteerTowards(at, *building);
      return true;

    case TutorialTasks::Task::OpenBombs:
      if (!ui->IsBombChoosingPanelOpened()) (void)PressInterface("bombs");
      return true;

    case TutorialTasks::Task::ChooseBomb:
      if (entering) {
        chosenBomb_ = building != nullptr ? ChooseBomb(*building) : -1;
        if (chosenBomb_ < 0) chosenBomb_ = BombIndex::kFirstBomb;
        panelStep_ = ui->IsBombChoosingPanelOpened() ? 1 : 0;
        panelFrames_ = 0;
      }
      (void)ChooseThroughPanel();
      return true;

    case TutorialTasks::Task::Plant: {
      Collider2D* nearby = SpyPlayer::nearbyStructure();
      BuildingHealth* here = nearby != nullptr ? nearby->Object().Get<BuildingHealth>() : nullptr;
      if (here == nullptr) {
        if (building != nullptr) dir = SteerTowards(at, *building);
        return true;
      }
      if (plantUsable_) (void)PlantHere(now, *here, controller->bombIndex);
      return true;
    }

    case TutorialTasks::Task::Potion:
      if (entering) {
        const int potion = HarmlessPotion();
        if (potion < 0) {  // none owned: read on
          (void)PressInterface("tuto-next");
          return true;
        }
        BeginPotion(potion);
      }
      // The bomb panel, the potion's button, then the plant button drinks it (the bot's own
      // potion steps); once that is over without the step going on, next.
      if (state_ == State::Choosing || state_ == State::Potion) return false;
      (void)PressInterface("tuto-next");
      return true;
  }
  return false;
}
