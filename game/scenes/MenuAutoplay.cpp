/*
 * Steps a complete game frame by frame and acts on whichever scene is active, until the run is
 * back in the menu or something stops it. PlayFromMenu resets the shared random and input state,
 * registers the scenes with a bot in each level, then uses the scene index as the state of its
 * loop. LevelOutcomeListener tells it when a level is decided, and the end panel's buttons lead to
 * the next scene. RunMenuAutoplay prints the results and turns the run into an exit code.
 */
#include "scenes/MenuAutoplay.h"

#include <ostream>

#include "core/Random.h"
#include "core/Runtime.h"
#include "level/DataError.h"
#include "level/InLevelController.h"
#include "level/SaveSystem.h"
#include "platform/Input.h"
#include "scenes/AutoplayBot.h"
#include "scenes/LevelOutcomeListener.h"
#include "scenes/SceneListFile.h"
#include "scenes/SceneRegistry.h"
#include "ui/Button.h"
#include "ui/LevelInterfaceButtons.h"

namespace {

constexpr int kFirstLevel = 3;
// Seconds a screen is left to settle before the bot presses anything on it.
constexpr double kMenuPause = 1.0;

// False when the object or its Button is missing, or when the button refuses the click, so callers
// can retry or give up.
bool ClickButton(Runtime& runtime, const char* path) {
  SceneObject* object = runtime.Find(path);
  Button* button = object != nullptr ? object->Get<Button>() : nullptr;
  return button != nullptr && button->Click();
}

// Call this while the decided level is still loaded, since ReadLevelState works from the runtime
// as it stands.
AutoplayResult ResultOf(Runtime& runtime, int buildIndex, bool won, double seconds) {
  AutoplayResult result;
  result.finished = true;
  result.won = won;
  result.level = buildIndex;
  result.seconds = seconds;
  ReadLevelState(runtime, result);
  return result;
}

}  // namespace

MenuAutoplayRun PlayFromMenu(const MenuAutoplayOptions& options,
                             const std::function<void(const AutoplayResult&)>& onResult) {
  MenuAutoplayRun run;
  SceneListFile list;
  try {
    list = SceneListFile::Load(options.sceneList);
  } catch (const DataError& e) {
    run.error = e.what();
    return run;
  }

  // Random and Input are shared beyond this run, so draws or presses left from before must not
  // affect it.
  Random::ClearScript();
  Random::Seed(options.seed);
  Input::Get().Reset();
  // Declared before the runtime and therefore destroyed after it.
  LevelOutcomeListener outcome;
  Runtime runtime;
  LevelSceneHooks hooks;
  // The seed is copied into the hook, and the bot of every level starts from the same one.
  hooks.addInput = [seed = options.seed](Runtime& rt, const LevelFile&) {
    rt.CreateObject("AutoplayBot").Add<AutoplayBot>().seed = seed;
  };
  hooks.adjust = options.adjust;
  RegisterScenes(runtime, list, hooks);
  runtime.LoadScene(0);

  // At least one frame per second, which keeps a zero or negative rate from breaking the division.
  const double frame = 1.0 / std::max(1, options.frameRate);
  // Matches no build index, so the first scene is treated as newly entered.
  int scene = -1;
  double entered = 0.0;  // game time the current scene was entered
  int storyTaps = 0;
  double levelStart = 0.0;
  bool resultTaken = false;
  const int sceneCount = static_cast<int>(list.scenes.size());
  for (;;) {
    runtime.Step(frame);
    Input::Get().EndFrame();
    // A press made further down is seen by the next Step and released here after it, so it lasts
    // one frame.
    Input::Get().ReleasePointer();
    if (runtime.QuitRequested()) {
      run.error = "the game quit";
      break;
    }
    const double now = runtime.GameTimeExact();
    if (runtime.ActiveSceneIndex() != scene) {
      scene = runtime.ActiveSceneIndex();
      entered = now;
      storyTaps = 0;
      if (scene >= kFirstLevel) {
        // The last level's outcome must go, or this level would count as decided on its first
        // frame.
        outcome.Clear();
        resultTaken = false;
        levelStart = now;
      }
    }
    const double inScene = now - entered;

    if (scene == 0) {
      if (static_cast<int>(run.results.size()) >= options.levels) {
        if (inScene >= kMenuPause) {
          run.backInMenu = true;
          break;
        }
      } else if (inScene >= kMenuPause && inScene < kMenuPause + frame * 1.5) {
        // The branch is open for a frame and a half, from 1.000 to 1.025 s at 60 frames per
        // second, so the button is tried on one or two frames and not throughout the wait.
        if (SaveLoadSystem::SaveSystem::LoadHeart() <= 0) {
          run.error = "no hearts left to start a level";
          break;
        }
        if (!ClickButton(runtime, "Canvas/MainMenuPanel/StartButton")) {
          run.error = "the main menu's start button could not be pressed";
          break;
        }
      } else if (inScene > kMenuPause + 5.0) {
        run.error = "the start button took the game nowhere (every level played?)";
        break;
      }
    } else if (scene == 1) {
      // Two taps bring the skip button; then it is pressed.
      if (storyTaps < 2 && inScene >= 0.2 * (storyTaps + 1)) {
        // storyTaps counts the steps: taps at 0.2 and 0.4 s, then the skip button from 0.7 s,
        // tried each frame until a click succeeds and sets it to 3.
        Input::Get().PressPointer({10.f, 10.f});
        ++storyTaps;
      } else if (storyTaps == 2 && inScene >= 0.7) {
        if (ClickButton(runtime, "Canvas/SkipButton")) storyTaps = 3;
      }
      if (inScene > 70.0) {
        run.error = "the story did not end";
        break;
      }
    } else if (scene >= kFirstLevel) {
      // The outcome stays decided while the end panel is up; resultTaken keeps it from being
      // recorded again.
      if (outcome.Decided() && !resultTaken) {
        resultTaken = true;
        const AutoplayResult result = ResultOf(runtime, scene, outcome.Won(), now - levelStart);
        run.results.push_back(result);
        if (onResult) onResult(result);
      }
      if (resultTaken) {
        const bool more = static_cast<int>(run.results.size()) < options.levels;
        // A win moves on only if more levels are wanted and the list has one. With five scenes, a
        // win in scene 4 goes to the menu, since 4 + 1 is not below 5.
        const bool next = outcome.Won() && more && scene + 1 < sceneCount;
        const char* button = next ? "next" : outcome.Won() ? "win-menu" : "lose-menu";
        (void)LevelInterfaceButtons::Press(runtime, button);
      }
      // The limit includes the time on the end panel, because the button is pressed again each
      // frame until the scene changes.
      if (now - levelStart > options.secondsPerLevel) {
        run.error = resultTaken ? "the level's end panel offered no way on"
                                : "the level had no outcome after " +
                                      std::to_string(static_cast<int>(options.secondsPerLevel)) +
                                      " seconds";
        break;
      }
    }
  }
  Input::Get().Reset();
  return run;
}

int RunMenuAutoplay(const MenuAutoplayOptions& options, std::ostream& out, std::ostream& err) {
  const MenuAutoplayRun run =
      PlayFromMenu(options, [&out](const AutoplayResult& r) { out << ResultLine(r) << "\n"; });
  if (!run.error.empty()) {
    err << "cindervale: " << run.error << "\n";
    return 1;
  }
  return run.backInMenu ? 0 : 1;
}
