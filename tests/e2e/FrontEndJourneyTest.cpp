#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/frontend/FrontEndFixture.h"
#include "scenes/AutoplayBot.h"
#include "scenes/LevelFile.h"
#include "scenes/MenuAutoplay.h"
#include "ui/LevelInterfaceButtons.h"

namespace {

// A new player's first evening, through the buttons a player presses: the menu, the start, the
// story skipped, the first level won by the bot, the next level, and back to the menu. Every
// save file is checked byte for byte after each step, and the preferences are read back.
class FrontEndJourneyTest : public FrontEndTest {
 protected:
  // Presses a level interface button once it can be pressed (its panel animates in).
  bool PressWhenReady(const char* name, double seconds = 20.0) {
    const double end = Rt().GameTimeExact() + seconds;
    while (Rt().GameTimeExact() < end) {
      if (LevelInterfaceButtons::Press(Rt(), name)) return true;
      Rt().Step();
    }
    return false;
  }
};

TEST_F(FrontEndJourneyTest, NewPlayerFromTheMenuThroughTheStoryAndTwoLevelsBackToTheMenu) {
  // The level scenes are played by the bot, as with --from-menu.
  levelHooks.addInput = [](Runtime& rt, const LevelFile&) {
    rt.CreateObject("AutoplayBot").Add<AutoplayBot>().seed = 7;
  };
  Launch(0);
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/HeartCounter/Number"), "10");
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/CoinCounter/Number"), "0");
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/LevelBadge/Number"), "0");
  for (const char* file : {"CC", "LL", "HH", "TT"}) EXPECT_FALSE(Exists(file)) << file;

  Press("Canvas/MainMenuPanel/StartButton");
  ASSERT_TRUE(RunUntilScene("Story"));
  EXPECT_EQ(Bytes("HH"), IntegerFile(9));
  for (const char* file : {"CC", "LL", "TT"}) EXPECT_FALSE(Exists(file)) << file;

  Rt().Step();
  Tap();
  EXPECT_EQ(Rt().Find("Canvas/SkipButton"), nullptr);
  Tap();
  Press("Canvas/SkipButton");
  ASSERT_TRUE(RunUntilScene("Level1", 5.0));
  EXPECT_EQ(Bytes("LL"), IntegerFile(1));
  EXPECT_EQ(Bytes("HH"), IntegerFile(9));
  EXPECT_FALSE(Exists("CC"));

  ASSERT_TRUE(PressWhenReady("next", 200.0)) << "the bot won the first level";
  const std::int32_t coins = SaveSystem::LoadCoin();
  EXPECT_GT(coins, 0) << "a win pays coins";
  EXPECT_EQ(Bytes("CC"), IntegerFile(coins));
  EXPECT_EQ(Bytes("LL"), IntegerFile(2));
  EXPECT_EQ(Bytes("HH"), IntegerFile(9));
  ASSERT_TRUE(RunUntilScene("Level2", 10.0));
  EXPECT_EQ(Bytes("HH"), IntegerFile(9)) << "going on to the next level costs no heart";

  ASSERT_TRUE(PressWhenReady("pause"));
  ASSERT_TRUE(PressWhenReady("pause-menu"));
  ASSERT_TRUE(RunUntilScene("MainMenu", 10.0));
  Rt().Step();
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/HeartCounter/Number"), "9");
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/CoinCounter/Number"), std::to_string(coins));
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/LevelBadge/Number"), "2");
  EXPECT_EQ(Bytes("LL"), IntegerFile(2));
  EXPECT_EQ(Bytes("CC"), IntegerFile(coins));
  EXPECT_FALSE(Exists("TT"));

  // The preferences, as a new run reads them from the file.
  PreferencesStore readBack(Data().File(PreferencesStore::kFileName));
  EXPECT_EQ(readBack.GetInt("EnterTimes"), 2);
  EXPECT_TRUE(TickClock::Parse(readBack.GetString("tick")).has_value());
  for (const char* key : {"Volume", "Music", "Move", "IsRated"}) {
    EXPECT_FALSE(readBack.HasKey(key)) << key;
  }
}

TEST_F(FrontEndJourneyTest, MenuAutoplayPlaysLevelsFromTheMenuAndComesBack) {
  MenuAutoplayOptions options;
  options.levels = 2;
  options.seed = 7;
  std::ostringstream out, err;
  EXPECT_EQ(RunMenuAutoplay(options, out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string first, second, extra;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_TRUE(first.starts_with("result: WIN level=3 ")) << first;
  EXPECT_TRUE(second.starts_with("result: WIN level=4 ")) << second;
  EXPECT_FALSE(std::getline(lines, extra)) << extra;
  EXPECT_EQ(Bytes("HH"), IntegerFile(9));
  EXPECT_EQ(Bytes("LL"), IntegerFile(3));
  EXPECT_GT(SaveSystem::LoadCoin(), 0);
}

// A lost level goes back to the menu and the next start tries it again, for one more heart.
TEST_F(FrontEndJourneyTest, MenuAutoplayTriesALostLevelAgainFromTheMenu) {
  MenuAutoplayOptions options;
  options.levels = 2;
  options.seed = 7;
  options.adjust = [](LevelFile& level) { level.levelData.countdownTime = 3; };
  const MenuAutoplayRun run = PlayFromMenu(options);
  ASSERT_TRUE(run.error.empty()) << run.error;
  EXPECT_TRUE(run.backInMenu);
  ASSERT_EQ(run.results.size(), 2u);
  for (const AutoplayResult& r : run.results) {
    EXPECT_FALSE(r.won) << ResultLine(r);
    EXPECT_EQ(r.level, 3);
  }
  EXPECT_EQ(Bytes("HH"), IntegerFile(8)) << "two starts from the menu";
  EXPECT_EQ(Bytes("LL"), IntegerFile(1)) << "the story was seen, no level won";
  EXPECT_FALSE(Exists("CC"));
}

}  // namespace
