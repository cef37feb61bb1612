#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "game/support/LevelSceneFixture.h"
#include "level/InLevelController.h"
#include "level/LoadLevelManager.h"
#include "level/NrbfStream.h"
#include "level/SaveSystem.h"
#include "platform/DataFolder.h"
#include "platform/HouseAdService.h"
#include "scenes/AutoplayBot.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneListFile.h"
#include "scenes/SceneRegistry.h"

using SaveLoadSystem::SaveSystem;

namespace {

// The whole way through a level as a player goes it: from the loading scene into the level, the
// bot playing through the interface's buttons, the end panel, and on through the loading scene.
class InterfaceFlowTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    InstallInstantAds();
  }
  void TearDown() override {
    runtime_.reset();
    LevelSceneTest::TearDown();
    AdService::Install(nullptr);
  }

  // The game's scenes with the bot in every level; starts at build index `level` through the
  // loading scene, as the menu does.
  void Start(int level, std::function<void(LevelFile&)> adjust = {}) {
    runtime_ = std::make_unique<Runtime>();
    LevelSceneHooks hooks;
    hooks.addInput = [](Runtime& rt, const LevelFile&) {
      auto& bot = rt.CreateObject("AutoplayBot").Add<AutoplayBot>();
      bot.seed = 7;
      bot.goesOnAfterTheEnd = true;
    };
    hooks.adjust = std::move(adjust);
    RegisterScenes(*runtime_, SceneListFile::Load(), hooks);
    LoadLevelManager::SetTargetLevel(level);
    runtime_->LoadScene(std::string("LoadingScene"));
    runtime_->Step();
  }

  // Frames until scene `index` is entered anew (or `seconds` of game time have passed); every
  // scene passed on the way is noted.
  bool RunUntilScene(int index, double seconds) {
    const double end = runtime_->GameTimeExact() + seconds;
    bool elsewhere = runtime_->ActiveSceneIndex() != index;
    while (runtime_->GameTimeExact() < end) {
      runtime_->Step();
      const int now = runtime_->ActiveSceneIndex();
      if (visited_.empty() || visited_.back() != now) visited_.push_back(now);
      if (now != index) elsewhere = true;
      if (now == index && elsewhere) return true;
    }
    return false;
  }

  std::unique_ptr<Runtime> runtime_;
  std::vector<int> visited_;
};

TEST_F(InterfaceFlowTest, TheBotWinsTheWinPanelSavesAndNextGoesOnThroughTheLoadingScene) {
  SaveSystem::SaveLevel(2);
  SaveSystem::SaveCoin(40);
  Start(3);
  ASSERT_TRUE(RunUntilScene(3, 30.0)) << "the loading scene opens the level";
  int kills = -1, limit = 0, reward = 0;
  bool won = false;
  InLevelController::OnGameWin.Subscribe(this, [&] {
    const InLevelController* c = runtime_->Find("MainController")->Get<InLevelController>();
    kills = c->killedNumber;
    limit = c->levelData.killRestriction;
    reward = c->levelData.winReward;
    won = true;
  });
  const bool next = RunUntilScene(4, 250.0);
  InLevelController::OnGameWin.Unsubscribe(this);
  ASSERT_TRUE(won) << "the bot won level 3";
  EXPECT_EQ(TempDataFolder::ReadBytes(DataFolder::Path() + "/LL"), NrbfStream::WriteString("2"))
      << "build index 3 is saved as level 2";
  EXPECT_EQ(SaveSystem::LoadCoin(), 40 + reward + limit - kills);
  ASSERT_TRUE(next) << "next level pressed on the win panel";
  EXPECT_EQ(visited_, (std::vector<int>{2, 3, 2, 4})) << "through the loading scene both ways";
  EXPECT_EQ(LoadLevelManager::targetLevel(), 4);
}

TEST_F(InterfaceFlowTest, ALostLevelsRestartCostsAHeart) {
  SaveSystem::SaveHeart(5);
  Start(3, [](LevelFile& level) { level.levelData.countdownTime = 3; });
  ASSERT_TRUE(RunUntilScene(3, 30.0));
  bool lost = false;
  InLevelController::OnGameLose.Subscribe(this, [&] { lost = true; });
  const bool again = RunUntilScene(3, 60.0);
  InLevelController::OnGameLose.Unsubscribe(this);
  EXPECT_TRUE(lost) << "three seconds are too short";
  ASSERT_TRUE(again) << "restart pressed on the lose panel";
  EXPECT_EQ(visited_, (std::vector<int>{2, 3, 2, 3}));
  EXPECT_EQ(SaveSystem::LoadHeart(), 4);
}

}  // namespace
