#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/Assets.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "engine/platform/TempDataFolder.h"
#include "level/InLevelController.h"
#include "level/LoadLevelManager.h"
#include "player/RayTest.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelSceneBuilder.h"
#include "scenes/SceneRegistry.h"
#include "ui/LevelInterfaceButtons.h"

// Puts in the house advert service answering at once (no waiting, every advert shown and
// completed), for fixtures that go through the level's adverts.
void InstallInstantAds();

// Plays real level scenes headless on the virtual clock, in a temporary data folder.
//
// Every test starts from the program-wide state a fresh start has, and ends by checking that no
// handler is left on any event once its scenes are gone (events register themselves, so this
// covers every static event of the engine and the game): a leftover would be called into a
// destroyed component by the next scene.
class LevelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A level file of the game, as shipped.
  static LevelFile Shipped(const std::string& file);

  // Builds the scene of `level` in a fresh runtime (with a scene before it at index 0, so the
  // level can be left again) and runs frames until the level's components have started.
  Runtime& Load(const LevelFile& level, const LevelInput& input = {});

  // Past the level's opening as a player gets there: the prompt is tapped once it shows and
  // the mission book comes and goes, and a tutorial's steps are read through; then the
  // countdown runs and the controls are free.
  void StartPlay() {
    runtime_->StepSeconds(4.8);
    ASSERT_TRUE(LevelInterfaceButtons::Press(*runtime_, "continue"));
    runtime_->StepSeconds(4.3);
    SkipTutorial();
  }
  void SkipTutorial() {
    for (int presses = 0; presses < 100 && LevelInterfaceButtons::Press(*runtime_, "tuto-next");
         ++presses) {
      runtime_->Step();
    }
  }

  // Leaves the level for the empty scene.
  void Unload();

  [[nodiscard]] Runtime& Rt() { return *runtime_; }
  [[nodiscard]] InLevelController& Controller();
  [[nodiscard]] std::size_t HandlersBefore() const { return handlersBefore_; }

 private:
  TempDataFolder data_;
  std::unique_ptr<Runtime> runtime_;
  std::size_t handlersBefore_ = 0;
};
