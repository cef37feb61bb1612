/*
 * Plays one level with a bot at the controls and turns the outcome into text lines and an exit
 * status. `PlayAutoplay` reads the scene list and the level, seeds the random source, registers
 * the scenes with a hook that adds the bot, and steps the runtime by a fixed frame until there is
 * an outcome or the time limit passes; a picture run plays a set number of frames instead.
 * `ReadLevelState` copies the counters out of the scene while the runtime still exists, and
 * `RunAutoplay` prints what came back.
 */
#include "scenes/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "frontend/FrontEndScenes.h"
#include "level/DataError.h"
#include "level/InLevelController.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "scenes/AutoplayBot.h"
#include "scenes/AutoplayCamera.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelOutcomeListener.h"
#include "scenes/SceneListFile.h"
#include "scenes/SceneRegistry.h"
#include "ui/TutorialTasks.h"

namespace {}  // namespace

AutoplayResult PlayAutoplay(const AutoplayOptions& options) {
  AutoplayResult result;
  result.level = options.level;

  // Everything is read and checked before the run starts, so a bad file is reported as such.
  SceneListFile list;
  LevelFile level;
  try {
    list = SceneListFile::Load(options.sceneList);
    // With ten scenes in the list, indices 3 to 9 are accepted. This check must stay ahead of the
    // lookup below, which indexes the list directly.
    if (options.level < 3 || options.level >= static_cast<int>(list.scenes.size())) {
      result.error = "there is no level with build index " + std::to_string(options.level) +
                     " (levels are 3 to " + std::to_string(list.scenes.size() - 1) + ")";
      return result;
    }
    level = LevelFile::Load(list.scenes[static_cast<std::size_t>(options.level)].levelFile);
  } catch (const DataError& e) {
    result.error = e.what();
    return result;
  }
  // This copy is used below only for its countdown. The played scene gets the same change through
  // `hooks.adjust`, so the time limit matches the level being played.
  if (options.adjust) options.adjust(level);
  int timePotions = 0;
  try {
    // Saving comes first so that the load sees the new potions. Slot 1 holds the time potions; a
    // missing slot or a negative number counts as none.
    if (options.potions) SaveLoadSystem::SaveSystem::SaveTools(*options.potions);
    if (auto owned = SaveLoadSystem::SaveSystem::LoadTool(); owned && owned->size() > 1) {
      timePotions = std::max(0, (*owned)[1]);
    }
  } catch (const SaveFileError& e) {
    result.error = e.what();
    return result;
  }

  Random::ClearScript();
  Random::Seed(options.seed);
  LevelOutcomeListener outcome;
  Runtime runtime;
  LevelSceneHooks hooks;
  hooks.addInput = [seed = options.seed, idle = options.idle, goesOn = options.goesOnAfterTheEnd,
                    pauseAfter = options.pauseAfter](Runtime& rt, const LevelFile&) {
    auto& bot = rt.CreateObject("AutoplayBot").Add<AutoplayBot>();
    bot.seed = seed;
    bot.onlyStartsTheLevel = idle;
    bot.goesOnAfterTheEnd = goesOn;
    bot.pauseAfter = pauseAfter;
    // `ReadLevelState` looks up both objects by these names, so a rename has to be made there too.
    rt.CreateObject("LevelCounts").Add<LevelCounts>();
  };
  hooks.adjust = options.adjust;
  // The player's language, as the game itself starts with it (the pictures in Chinese).
  ApplySavedLanguage();
  RegisterScenes(runtime, list, hooks);
  // Declared after `runtime` and therefore destroyed before it, so the camera never outlives the
  // runtime it was opened on.
  std::unique_ptr<AutoplayCamera> camera;
  if (options.picture) {
    camera = AutoplayCamera::Open(runtime, options.picture->width, options.picture->height);
    if (!camera) {
      result.error = "cannot make a picture of " + std::to_string(options.picture->width) + "x" +
                     std::to_string(options.picture->height);
      return result;
    }
  }
  runtime.LoadScene(options.level);
  runtime.Step();  // the scene is built at the end of this frame

  const double frame = 1.0 / std::max(1, options.frameRate);
  // Taken after the step that builds the scene, so that step does not count as playing time.
  const double start = runtime.GameTimeExact();
  if (camera) {
    for (int i = 0; i < options.picture->frames; ++i) runtime.Step(frame);
    result.pictureWritten = camera->Take(runtime, options.picture->file);
  }
  // A countdown of 120 seconds with two time potions allows 120 + 30 + 20 * 2 = 190 seconds,
  // unless the options set their own limit.
  const double limit =
      options.maxSeconds.value_or(static_cast<double>(level.levelData.countdownTime) + 30.0 +
                                  20.0 * static_cast<double>(timePotions));
  while (!camera && !outcome.Decided() && runtime.GameTimeExact() - start < limit) {
    runtime.Step(frame);
  }

  result.seconds = runtime.GameTimeExact() - start;
  ReadLevelState(runtime, result);
  result.finished = outcome.Decided();
  result.won = outcome.Won();
  if (!result.finished && !camera) {
    result.error = "the level had no outcome after " + std::to_string(static_cast<int>(limit)) +
                   " seconds of play";
  }
  return result;
}

void ReadLevelState(Runtime& runtime, AutoplayResult& result) {
  if (SceneObject* main = runtime.Find("MainController")) {
    if (auto* controller = main->Get<InLevelController>()) {
      result.killed = controller->killedNumber;
      result.money = controller->money;
    }
  }
  if (SceneObject* botObject = runtime.Find("AutoplayBot")) {
    if (auto* bot = botObject->Get<AutoplayBot>()) result.bombsPlanted = bot->BombsPlanted();
  }
  if (SceneObject* countsObject = runtime.Find("LevelCounts")) {
    if (auto* counts = countsObject->Get<LevelCounts>()) result.counts = counts->Tally();
  }
  if (const auto* tasks = runtime.FindObjectOfType<TutorialTasks>()) {
    result.tutorialSteps = static_cast<int>(tasks->tasks.size());
    // Cleared first, so reading the state again replaces the list instead of appending to it.
    result.tutorialActed.clear();
    for (int step : tasks->StepsDone()) {
      result.tutorialActed.push_back(
          TutorialTasks::NameOf(tasks->tasks[static_cast<std::size_t>(step)]));
    }
  }
}

std::string TutorialLine(const AutoplayResult& result) {
  std::string acted;
  // The tasks "walk" and "openBombs" become "walk,openBombs"; with none done the line ends at
  // "acted=".
  for (const std::string& task : result.tutorialActed) acted += (acted.empty() ? "" : ",") + task;
  return "tutorial: steps=" + std::to_string(result.tutorialSteps) + " acted=" + acted;
}

std::string ResultLine(const AutoplayResult& result) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", result.seconds);
  // A level that never decided is neither a win nor a loss.
  const char* outcome = !result.finished ? "NONE" : result.won ? "WIN" : "LOSE";
  return std::string("result: ") + outcome + " level=" + std::to_string(result.level) +
         " time=" + seconds + " killed=" + std::to_string(result.killed) +
         " money=" + std::to_string(result.money);
}

std::string CountsLine(const AutoplayResult& result) {
  return result.counts.Line();
}

int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  const AutoplayResult result = PlayAutoplay(options);
  // Failures during setup return before `seconds` is set, so an exact zero tells them apart from a
  // run that was played without reaching an outcome. The latter goes on to print its result line
  // first.
  if (!result.error.empty() && !result.finished && result.seconds == 0.0) {
    err << "cindervale: " << result.error << "\n";
    return 1;
  }
  if (options.picture) {
    // A picture of a moment of the game: the run stops there, decided or not.
    if (!result.pictureWritten) {
      err << "cindervale: could not write " << options.picture->file << "\n";
      return 1;
    }
    out << "cindervale: wrote " << options.picture->file << "\n";
    if (result.finished) out << ResultLine(result) << "\n";
    return 0;
  }
  out << ResultLine(result) << "\n" << CountsLine(result) << "\n";
  if (result.tutorialSteps > 0) out << TutorialLine(result) << "\n";
  // No outcome is a failed run: the bot or the level is broken.
  if (!result.finished) {
    err << "cindervale: " << result.error << "\n";
    return 1;
  }
  return 0;
}
