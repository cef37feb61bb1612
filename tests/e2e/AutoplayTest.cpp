#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "assets/Assets.h"
#include "game/support/LevelSceneFixture.h"
#include "scenes/Autoplay.h"
#include "scenes/ErrorScreen.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneRegistry.h"
#include "ui/Button.h"
#include "ui/TextLabel.h"

namespace {

// The bot plays whole levels from their files, headless on the virtual clock, through the
// player's own controls.
class AutoplayTest : public LevelSceneTest {
 protected:
  static AutoplayOptions Level(int buildIndex, std::uint64_t seed = 1) {
    AutoplayOptions options;
    options.level = buildIndex;
    options.seed = seed;
    return options;
  }
};

// A level that is still undecided when the run's time is up is a failed run, not a loss.
TEST_F(AutoplayTest, NoOutcomeIsAFailureAndSaysSo) {
  AutoplayOptions options = Level(3);
  options.maxSeconds = 1.0;
  std::ostringstream out, err;
  EXPECT_EQ(RunAutoplay(options, out, err), 1);
  EXPECT_EQ(out.str().rfind("result: NONE level=3 time=1.0", 0), 0u) << out.str();
  EXPECT_NE(err.str().find("no outcome"), std::string::npos) << err.str();
}

TEST_F(AutoplayTest, BotWinsTheFirstLevel) {
  const AutoplayResult result = PlayAutoplay(Level(3));
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_TRUE(result.finished);
  EXPECT_TRUE(result.won) << ResultLine(result);
  const LevelFile level = LevelFile::Load("levels/level1.json");
  EXPECT_LE(result.killed, level.levelData.killRestriction);
  EXPECT_LT(result.seconds, level.levelData.countdownTime);
  EXPECT_GE(result.bombsPlanted, 1);
  EXPECT_LT(result.money, level.levelData.defaultMoney) << "the bombs were paid for";
}

// The tutorial level played as a new player follows it: every step that asks for something is
// done as it asks (walking, the bomb panel, a bomb the money allows, the walk to the building the
// arrow shows, the plant button, a potion), in the order of the steps, never skipped with next;
// then the level is won.
TEST_F(AutoplayTest, BotFollowsTheTutorialStepByStepAndWins) {
  const LevelFile level = LevelFile::Load("levels/level1.json");
  std::string tasks;
  for (const LevelTutorialStep& step : level.tutorialSteps) {
    if (!step.task.empty()) tasks += (tasks.empty() ? "" : ",") + step.task;
  }
  ASSERT_EQ(tasks, "walk,openBombs,chooseBomb,reachBuilding,plant,potion");
  AutoplayOptions options = Level(3);
  options.potions = std::vector<std::int32_t>{1, 0, 0};
  std::ostringstream out, err;
  ASSERT_EQ(RunAutoplay(options, out, err), 0) << err.str();
  EXPECT_EQ(out.str().rfind("result: WIN level=3 ", 0), 0u) << out.str();
  EXPECT_NE(out.str().find("\ntutorial: steps=" + std::to_string(level.tutorialSteps.size()) +
                           " acted=" + tasks + "\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(" tools=1"), std::string::npos) << "the potion was drunk: " << out.str();
}

// A representative part of the campaign (scripts/campaign.sh plays all of it): the first
// levels, the first with the bomb squad, the tight kill limit and the short countdown. The bot
// wins each with three seeds; nobody at the controls loses.
TEST_F(AutoplayTest, BotWinsAndAnIdlePlayerLoses) {
  for (int buildIndex : {3, 4, 7, 11, 12}) {
    int wins = 0;
    std::string lost;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      AutoplayOptions options = Level(buildIndex, seed);
      options.potions = std::vector<std::int32_t>{2, 1, 1};
      const AutoplayResult result = PlayAutoplay(options);
      if (result.won) {
        ++wins;
      } else {
        lost += " seed " + std::to_string(seed) + ": " + ResultLine(result) + " " + result.error;
      }
    }
    EXPECT_EQ(wins, 3) << lost;
  }
  // An idle game runs the whole countdown: two small levels here, every level in the sweep.
  for (int buildIndex : {3, 7}) {
    AutoplayOptions idle = Level(buildIndex);
    idle.idle = true;
    const AutoplayResult result = PlayAutoplay(idle);
    EXPECT_TRUE(result.finished) << ResultLine(result);
    EXPECT_FALSE(result.won) << "nobody played " << buildIndex << ": " << ResultLine(result);
  }
}

// The rules all fire in real games: over a few levels and seeds, every count of the counts line
// is above zero somewhere, and each bomb a squad member defused was taken away before it went off.
TEST_F(AutoplayTest, EveryRuleFiresAndDefusedBombsNeverExplode) {
  LevelTally sum;
  for (int buildIndex : {10, 13}) {
    for (std::uint64_t seed : {1u, 3u}) {
      AutoplayOptions options = Level(buildIndex, seed);
      options.potions = std::vector<std::int32_t>{2, 1, 1};
      const AutoplayResult r = PlayAutoplay(options);
      ASSERT_TRUE(r.finished) << ResultLine(r) << " " << r.error;
      const LevelTally& c = r.counts;
      EXPECT_EQ(c.removedUnexploded, c.defused)
          << "level " << buildIndex << " seed " << seed << ": " << c.Line();
      EXPECT_LE(c.exploded + c.removedUnexploded, c.planted) << c.Line();
      for (auto [total, part] : {std::pair{&sum.planted, c.planted},
                                 {&sum.found, c.found},
                                 {&sum.defused, c.defused},
                                 {&sum.fled, c.fled},
                                 {&sum.exclaimed, c.exclaimed},
                                 {&sum.onlookers, c.onlookers},
                                 {&sum.police, c.police},
                                 {&sum.ptu, c.ptu},
                                 {&sum.hospital, c.hospital},
                                 {&sum.driveaway, c.driveaway},
                                 {&sum.detected, c.detected},
                                 {&sum.tools, c.tools},
                                 {&sum.exploded, c.exploded}}) {
        *total += part;
      }
    }
  }
  for (auto [name, value] : {std::pair{"planted", sum.planted},
                             {"found", sum.found},
                             {"defused", sum.defused},
                             {"fled", sum.fled},
                             {"exclaimed", sum.exclaimed},
                             {"onlookers", sum.onlookers},
                             {"police", sum.police},
                             {"ptu", sum.ptu},
                             {"hospital", sum.hospital},
                             {"driveaway", sum.driveaway},
                             {"detected", sum.detected},
                             {"tools", sum.tools},
                             {"exploded", sum.exploded}}) {
    EXPECT_GT(value, 0) << name << " never happened: " << sum.Line();
  }
  EXPECT_GE(sum.exclaimed, sum.fled) << "everyone who fled showed it";
}

TEST_F(AutoplayTest, CountsLineFollowsTheResultLine) {
  std::ostringstream out, err;
  ASSERT_EQ(RunAutoplay(Level(3), out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string result, counts;
  std::getline(lines, result);
  std::getline(lines, counts);
  EXPECT_EQ(result.rfind("result: ", 0), 0u) << out.str();
  // The exact form, every field in its place.
  const std::regex form(
      "counts: planted=[0-9]+ found=[0-9]+ defused=[0-9]+ fled=[0-9]+ exclaimed=[0-9]+ "
      "onlookers=[0-9]+ police=[0-9]+ ptu=[0-9]+ hospital=[0-9]+ driveaway=[0-9]+ "
      "detected=[0-9]+ tools=[0-9]+");
  EXPECT_TRUE(std::regex_match(counts, form)) << counts;
}

TEST_F(AutoplayTest, ShortCountdownIsLostWhenTheTimeRunsOut) {
  AutoplayOptions options = Level(5);
  options.adjust = [](LevelFile& level) { level.levelData.countdownTime = 6; };
  const AutoplayResult result = PlayAutoplay(options);
  EXPECT_TRUE(result.finished);
  EXPECT_FALSE(result.won);
  // Sixty steps of a tenth of a second once play begins: the start sequence comes first (4.7 s
  // to the prompt, the bot's tap a frame later, 4.2 s of mission book).
  EXPECT_NEAR(result.seconds, 4.7 + 4.2 + 6.0, 0.1) << ResultLine(result);
  EXPECT_LE(result.killed, 5) << "lost by the clock, not by the kill limit";
}

// A street packed with frail people, no kill allowed and money for the big bombs: the bot's
// blasts kill and the level is lost for it, long before the countdown could end it.
TEST_F(AutoplayTest, CrowdedStreetIsLostByTheKillLimit) {
  AutoplayOptions options = Level(3);
  options.adjust = [](LevelFile& level) {
    level.levelData.killRestriction = 0;
    level.levelData.crowdsNumber = 120;
    level.levelData.defaultMoney = 5000;
    level.crowdData.normalCrowdFullHP = 60;
  };
  const AutoplayResult result = PlayAutoplay(options);
  EXPECT_TRUE(result.finished);
  EXPECT_FALSE(result.won) << ResultLine(result);
  EXPECT_GT(result.killed, 0);
  EXPECT_LT(result.seconds, 150.0);
}

TEST_F(AutoplayTest, SameSeedPlaysTheSameGame) {
  for (int buildIndex : {3, 5}) {
    std::ostringstream first, second, errors;
    EXPECT_EQ(RunAutoplay(Level(buildIndex, 42), first, errors), 0);
    EXPECT_EQ(RunAutoplay(Level(buildIndex, 42), second, errors), 0);
    EXPECT_EQ(first.str(), second.str());
    EXPECT_EQ(first.str().rfind("result: ", 0), 0u) << first.str();
  }
}

// A game folder whose second level file is broken: the run stops with one message that names
// the file and the place, and nothing is played.
class BrokenLevelTest : public AutoplayTest {
 protected:
  void SetUp() override {
    AutoplayTest::SetUp();
    root_ = std::filesystem::temp_directory_path() /
            ("cindervale-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "levels");
    std::filesystem::copy_file(Assets::Get().PathOf("levels/level1.json"),
                               root_ / "levels/level1.json");
    std::ofstream(root_ / "scenes.json") << R"({"scenes": [
      {"name": "MainMenu"}, {"name": "Story"}, {"name": "LoadingScene"},
      {"name": "Level1", "level": "levels/level1.json"},
      {"name": "Level2", "level": "levels/level2.json"}]})";
    std::ofstream(root_ / "levels/level2.json") << R"({"name": "Broken",
      "levelData": {"countdownTime": 60}, "crowdData": {"normalCrowdFullHP": 100,
      "policeFullHP": 100, "ptuFullHP": 100}, "map": {"width": 20, "height": 10},
      "spyStart": [1, 1], "spawnPoints": [[0, 5]],
      "buildings": [{"name": "A", "kind": "Shop", "position": [5, 5], "size": [4, 3],
                     "hp": "lots"}]})";
    Assets::Get().SetRoot(root_.string());
  }
  void TearDown() override {
    Assets::Get().SetRoot("");
    std::filesystem::remove_all(root_);
    AutoplayTest::TearDown();
  }
  std::filesystem::path root_;
};

TEST_F(BrokenLevelTest, BrokenLevelFileIsReportedAndNothingPlays) {
  std::ostringstream out, err;
  EXPECT_EQ(RunAutoplay(Level(4), out, err), 1);
  EXPECT_EQ(out.str(), "") << "no result for a level that was not played";
  EXPECT_EQ(err.str(),
            "cindervale: levels/level2.json, buildings[0].hp: expected a whole number from 1 to "
            "1000000, found string \"lots\"\n");

  // The good level beside it still plays.
  std::ostringstream good, goodErrors;
  EXPECT_EQ(RunAutoplay(Level(3), good, goodErrors), 0);
  EXPECT_EQ(good.str().rfind("result: WIN level=3 ", 0), 0u) << good.str() << goodErrors.str();
}

// Nothing of the level is built; the error screen says why and leads back to the menu.
TEST_F(BrokenLevelTest, BrokenLevelSceneShowsTheErrorScreenInsteadOfHalfBuilt) {
  Runtime runtime;
  ASSERT_TRUE(RegisterScenes(runtime));
  ASSERT_EQ(runtime.Scenes().Count(), 5);
  const std::size_t shownBefore = ErrorScreen::ShownCount();
  runtime.LoadScene(4);
  runtime.StepFrames(3);
  EXPECT_EQ(runtime.ActiveSceneIndex(), 4);
  EXPECT_EQ(runtime.Find("MainController"), nullptr);
  EXPECT_EQ(ErrorScreen::ShownCount(), shownBefore + 1);

  SceneObject* message = runtime.Find("ErrorCanvas/Panel/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_NE(message->Get<TextLabel>()->Text().find("levels/level2.json, buildings[0].hp"),
            std::string::npos);
  SceneObject* back = runtime.Find("ErrorCanvas/Panel/BackToMenu");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(runtime.Find("ErrorCanvas/Panel/Quit"), nullptr);
  back->Get<Button>()->Click();
  runtime.StepFrames(2);
  EXPECT_EQ(runtime.ActiveSceneIndex(), 0);
}

}  // namespace
