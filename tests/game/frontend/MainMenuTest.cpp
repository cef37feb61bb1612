/*
 * Plays the main menu headless, from saved files and preferences to labels, scene changes and
 * files written back. A test first stores the progress it needs, then calls Launch, presses
 * buttons by path and steps frames; a second Launch in the same test is a new run on the same data
 * folder. Two clocks are at work: Seconds and Frames move game time, which drives the menu's
 * animations, while the heart timer reads `now`, which moves only when a test changes it.
 */
#include <string>

#include "frontend/StoryScript.h"
#include "game/frontend/FrontEndFixture.h"
#include "platform/HouseAdService.h"
#include "ui/TextLabel.h"

namespace {

// The heart timer counts in ticks, so `now` is moved in multiples of this.
constexpr std::int64_t kSecond = TickClock::kTicksPerSecond;
const std::string kHearts = "Canvas/MainMenuPanel/HeartCounter/Number";
const std::string kCoins = "Canvas/MainMenuPanel/CoinCounter/Number";
const std::string kLevel = "Canvas/MainMenuPanel/LevelBadge/Number";
// A hidden object is not found by path, so tests for a hidden label expect Find to give nullptr.
const std::string kRestore = "Canvas/MainMenuPanel/RestoreTimer/Seconds";

class MainMenuTest : public FrontEndTest {};

TEST_F(MainMenuTest, NewPlayerStartsTheStoryForOneHeart) {
  // Nothing is saved yet, so the numbers below are the defaults: 10 hearts, no coins, level 0.
  Launch();
  EXPECT_EQ(TextAt(kHearts), "10");
  EXPECT_EQ(TextAt(kCoins), "0");
  EXPECT_EQ(TextAt(kLevel), "0");
  EXPECT_EQ(Rt().Find(kRestore), nullptr) << "the restore label is hidden with 10 hearts";
  EXPECT_FALSE(Exists("HH")) << "defaults are not written back";

  Press("Canvas/MainMenuPanel/StartButton");
  Seconds(0.5);
  EXPECT_FALSE(Exists("HH")) << "the heart is taken when the start sequence ends";
  ASSERT_TRUE(RunUntilScene("LoadingScene", 1.0));
  // 10 - 1 = 9, and this is the first time the heart file is written.
  EXPECT_EQ(Bytes("HH"), IntegerFile(9));
  // Progress 0 leads to the story at build index 1. The loading scene comes first and then goes on
  // to this target.
  EXPECT_EQ(LoadLevelManager::targetLevel(), 1);
  ASSERT_TRUE(RunUntilScene("Story"));
}

TEST_F(MainMenuTest, StartIsRefusedWithoutHeartsOrWhenEveryLevelIsPlayed) {
  SaveSystem::SaveHeart(0);
  Launch();
  Press("Canvas/MainMenuPanel/StartButton");
  // Longer than the start sequence, which reaches the loading scene within a second when a start
  // is accepted.
  Seconds(1.0);
  EXPECT_EQ(Rt().ActiveSceneName(), "MainMenu");
  EXPECT_EQ(SaveSystem::LoadHeart(), 0);

  // Six scenes: levels 3 to 5; progress 4 means the last one has been won.
  SaveSystem::SaveHeart(5);
  // 6 - 2 = 4. The next level would have build index 4 + 2 = 6, one past the last scene.
  SaveSystem::SaveLevel(Rt().Scenes().Count() - 2);
  Launch();
  Press("Canvas/MainMenuPanel/StartButton");
  Seconds(1.0);
  EXPECT_EQ(Rt().ActiveSceneName(), "MainMenu");
  EXPECT_EQ(SaveSystem::LoadHeart(), 5);
}

TEST_F(MainMenuTest, SavedLevelPicksTheNextSceneAndDoubleStartsPayOnce) {
  SaveSystem::SaveLevel(2);  // the level at build index 3 was won
  SaveSystem::SaveHeart(4);
  Launch();
  EXPECT_EQ(TextAt(kLevel), "2");
  Press("Canvas/MainMenuPanel/StartButton");
  // No frame runs between the two presses, and Press demands that the button is still usable. The
  // second click therefore gets through and must not take another heart: 4 - 1 = 3.
  Press("Canvas/MainMenuPanel/StartButton");
  ASSERT_TRUE(RunUntilScene("LoadingScene", 1.0));
  // The saved number is one below the build index of the level won, so the next level is 2 + 2 =
  // 4.
  EXPECT_EQ(LoadLevelManager::targetLevel(), 4);
  EXPECT_EQ(SaveSystem::LoadHeart(), 3);
  ASSERT_TRUE(RunUntilScene("Level2"));
}

// The restore label and the heart, one frame after the menu opens, with the clock `elapsed`
// seconds after "tick".
struct TimerCase {
  double elapsed;
  std::int32_t hearts;
  const char* label;  // nullptr: hidden
  std::int32_t heartsAfter;
};

TEST_F(MainMenuTest, HeartTimerCountsDownAndGivesOneHeartPerInterval) {
  // The label shows 300 minus the elapsed seconds rounded to a whole number, with halves going to
  // the even one: 1.5 and 2.5 both become 2 and show 298. At 299.6 it reads 300 and not 0, because
  // the interval is not over.
  const TimerCase cases[] = {
      {0.4, 9, "300", 9},  // rounds to 0 s: 300 - 0
      {1.5, 9, "298", 9},  // halves go to the even second
      {2.5, 9, "298", 9},       {150.0, 5, "150", 5},
      {299.6, 9, "300", 9},     // rounds to 300 s, yet the heart needs the full 300 s
      {-10.0, 9, "310", 9},     // a clock set back: no heart, more than 300 shown
      {300.0, 9, nullptr, 10},  // the heart is given and the label goes with the 10th
      {300.0, 10, nullptr, 10},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.elapsed) + " s with " + std::to_string(c.hearts));
    SaveSystem::SaveHeart(c.hearts);
    // The preference holds the start of the running interval as decimal text in ticks.
    Prefs().SetString("tick", std::to_string(kNoon));
    // Ten million ticks make a second, so 1.5 s becomes 15,000,000 ticks exactly and the halves in
    // the table reach the menu as true halves.
    now = kNoon + static_cast<std::int64_t>(c.elapsed * 10'000'000.0);
    Launch();
    // Launch has already run one menu frame, in which a due heart is given. This second frame
    // gives the label time to follow.
    Rt().Step();
    if (c.label != nullptr) {
      EXPECT_EQ(TextAt(kRestore), c.label);
    } else {
      EXPECT_EQ(Rt().Find(kRestore), nullptr);
    }
    EXPECT_EQ(SaveSystem::LoadHeart(), c.heartsAfter);
    EXPECT_EQ(TextAt(kHearts), std::to_string(c.heartsAfter));
  }
}

TEST_F(MainMenuTest, LongAbsenceRestoresOneHeartPerFrameUpToTen) {
  SaveSystem::SaveHeart(7);
  Prefs().SetString("tick", std::to_string(kNoon));
  // 20 minutes are 1200 s, four intervals, while only three hearts are missing.
  now = kNoon + 20 * 60 * kSecond;
  Launch();  // one menu frame so far
  EXPECT_EQ(SaveSystem::LoadHeart(), 8);
  // The stored time moves on by one interval and does not jump to `now`. The rest of the absence
  // stays on the clock, so the next frames can give their hearts too.
  EXPECT_EQ(Prefs().GetString("tick"), std::to_string(kNoon + 300 * kSecond));
  Rt().Step();
  EXPECT_EQ(SaveSystem::LoadHeart(), 9);
  Rt().Step();
  EXPECT_EQ(SaveSystem::LoadHeart(), 10);
  EXPECT_EQ(TextAt(kHearts), "10");
  Rt().Step();
  EXPECT_EQ(Rt().Find(kRestore), nullptr);
  EXPECT_EQ(Prefs().GetString("tick"), std::to_string(now)) << "full: the clock follows now";
}

TEST_F(MainMenuTest, ManyIntervalsAwayGiveHeartsUpToTenAndNoMore) {
  SaveSystem::SaveHeart(0);
  Prefs().SetString("tick", std::to_string(kNoon));
  // 36,000 s make 120 intervals, far more than the ten hearts that fit.
  now = kNoon + 10LL * 3600 * kSecond;
  Launch();
  // At one heart per frame ten frames are enough; the others would show an eleventh heart.
  Frames(30);
  EXPECT_EQ(SaveSystem::LoadHeart(), 10);
  EXPECT_EQ(Bytes("HH"), IntegerFile(10));
  EXPECT_EQ(Prefs().GetString("tick"), std::to_string(now));
}

TEST_F(MainMenuTest, UnreadableTickCountsAsAbsent) {
  SaveSystem::SaveHeart(3);
  Prefs().SetString("tick", "yesterday");
  Launch();
  // In this frame the interval only begins, at the present time, so no label is shown although
  // seven hearts are missing.
  EXPECT_EQ(Rt().Find(kRestore), nullptr);
  EXPECT_EQ(Prefs().GetString("tick"), std::to_string(now));
  EXPECT_EQ(SaveSystem::LoadHeart(), 3);
  now += 10 * kSecond;
  Rt().Step();
  // 300 - 10, counted from the time that replaced the unreadable one.
  EXPECT_EQ(TextAt(kRestore), "290");
}

TEST_F(MainMenuTest, FullHeartsKeepTheClockWithinASecondAndWriteItOnLeaving) {
  Launch();
  const std::string first = Prefs().GetString("tick");
  // With all ten hearts no interval is running, so the stored time keeps up with the present one.
  // A heart spent later then starts a full 300 s.
  EXPECT_EQ(first, std::to_string(kNoon));
  now += kSecond / 2;
  Rt().Step();
  EXPECT_EQ(Prefs().GetString("tick"), first) << "not rewritten every frame";
  // The two halves add up to a whole second since the last write, which is when the preference is
  // written again.
  now += kSecond / 2;
  Rt().Step();
  EXPECT_EQ(Prefs().GetString("tick"), std::to_string(now));
  now += kSecond / 4;
  Rt().Step();
  // The last quarter of a second is too short for a regular write, so the value expected below can
  // only come from leaving the menu.
  Rt().LoadScene("Story");
  Rt().Step();
  EXPECT_EQ(Prefs().GetString("tick"), std::to_string(now)) << "the last menu frame's time";
}

TEST_F(MainMenuTest, ClosingTheGameWritesTheLastClockAndLeavesReadableFiles) {
  Launch();
  now += kSecond / 2;
  Rt().Step();
  ASSERT_EQ(Prefs().GetString("tick"), std::to_string(kNoon));
  CloseGame();  // the window's close button: the runtime goes, its components are disabled
  // A second store on the same file reads what is really on disk, not what the shared instance
  // holds in memory.
  PreferencesStore readBack(Data().File(PreferencesStore::kFileName));
  EXPECT_EQ(readBack.GetString("tick"), std::to_string(now));
  EXPECT_EQ(readBack.GetInt("EnterTimes"), 1);
  // The preferences are the only file, since default hearts, coins and level are not saved.
  EXPECT_EQ(Data().Entries(), std::vector<std::string>{PreferencesStore::kFileName})
      << "no temporary file is left behind";
}

TEST_F(MainMenuTest, RewardedAdvertsPayInTheNextFrame) {
  Launch();
  // This call decides what the next completed advert pays, here a heart and further down coins.
  // The event is raised by hand in place of an advert watched to its end.
  Menu().ShowRewardedAdsHeart();
  OzmirAds::OnRewardedShowCompleted.Raise();
  EXPECT_EQ(SaveSystem::LoadHeart(), 10) << "nothing is given inside the advert's callback";
  Rt().Step();
  EXPECT_EQ(SaveSystem::LoadHeart(), 11) << "no upper limit";
  EXPECT_EQ(TextAt(kHearts), "11");
  EXPECT_EQ(Rt().Find(kRestore), nullptr);

  Menu().ShowRewardedAdsCoin();
  OzmirAds::OnRewardedShowCompleted.Raise();
  Rt().Step();
  EXPECT_EQ(Bytes("CC"), IntegerFile(100));
  EXPECT_EQ(TextAt(kCoins), "100");
  // A reward still pending after it was paid would bring the coins to 200 in this frame.
  Rt().Step();
  EXPECT_EQ(SaveSystem::LoadCoin(), 100) << "one reward per completed advert";
}

// The same through the game's own advert service, its adverts watched to the end at once: the
// drop-down's advert button pays, an advert that cannot be shown pays nothing.
TEST_F(MainMenuTest, AdvertButtonsOfTheDropDownsPayThroughTheAdService) {
  HouseAdService::Options instant;
  instant.mode = HouseAdService::Mode::Instant;
  AdService::Install(std::make_unique<HouseAdService>(instant));
  Launch();
  Seconds(0.5);  // the service starts and loads the rewarded advert
  Press("Canvas/MainMenuPanel/HeartCounter");
  // The advert button sits inside the drop-down, and Press fails on a button that is not shown
  // yet.
  Seconds(0.6);
  Press("Canvas/HeartInfo/DropDown/Advert");
  Seconds(0.5);
  EXPECT_EQ(SaveSystem::LoadHeart(), 11);
  Press("Canvas/MainMenuPanel/CoinCounter/Advert");
  Seconds(0.5);
  EXPECT_EQ(Bytes("CC"), IntegerFile(100));

  HouseAdService::Options offline;
  offline.mode = HouseAdService::Mode::Offline;
  // Replaces the service for the second half. The coins saved above stay, so no reward means that
  // they are still 100.
  AdService::Install(std::make_unique<HouseAdService>(offline));
  Launch();
  Seconds(0.5);
  Press("Canvas/MainMenuPanel/CoinCounter/Advert");
  Seconds(1.0);
  EXPECT_EQ(SaveSystem::LoadCoin(), 100) << "no advert, no reward";
}

TEST_F(MainMenuTest, RatingNoticeComesOnTheSixthOpeningUntilRated) {
  for (int opening = 1; opening <= 11; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    Launch();
    Seconds(1.2);
    const bool shown = Rt().Find("Canvas/NoticeToRatePanel") != nullptr;
    // Each launch adds one to EnterTimes. The notice comes at 6 and again five openings later, as
    // long as the player has not rated.
    EXPECT_EQ(shown, opening == 6 || opening == 11);
  }
  EXPECT_EQ(Prefs().GetInt("EnterTimes"), 11);

  // The launch below counts itself, which makes it the sixth opening without running the five
  // before.
  Prefs().SetInt("EnterTimes", 5);
  Launch();
  Seconds(0.6);
  ASSERT_NE(Rt().Find("Canvas/NoticeToRatePanel"), nullptr);
  Menu().BackFromRatingWindow();  // within its first second: nothing
  Seconds(0.5);
  EXPECT_NE(Rt().Find("Canvas/NoticeToRatePanel"), nullptr);
  Press("Canvas/NoticeToRatePanel/RateNoticeWindow/RateButton");
  EXPECT_EQ(Prefs().GetString("IsRated"), "true");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.Fernwick.Cindervale");
  Press("Canvas/NoticeToRatePanel/RateNoticeWindow/LaterButton");
  Seconds(0.5);
  EXPECT_EQ(Rt().Find("Canvas/NoticeToRatePanel"), nullptr);

  // The next opening is the eleventh, which showed the notice in the loop above; only IsRated
  // keeps it away now.
  Prefs().SetInt("EnterTimes", 10);
  Launch();
  Seconds(1.2);
  EXPECT_EQ(Rt().Find("Canvas/NoticeToRatePanel"), nullptr) << "rated: never again";
}

TEST_F(MainMenuTest, DropDownsOpenCloseAndKeepTheOtherFlag) {
  Launch();
  Press("Canvas/MainMenuPanel/CoinCounter");
  Seconds(0.6);
  EXPECT_NE(Rt().Find("Canvas/CoinInfo"), nullptr);
  Press("Canvas/MainMenuPanel/HeartCounter");
  Seconds(0.6);
  EXPECT_NE(Rt().Find("Canvas/HeartInfo"), nullptr);
  EXPECT_EQ(Rt().Find("Canvas/CoinInfo"), nullptr) << "opening one closes the other";
  EXPECT_TRUE(Menu().isCoinInfoOpened) << "the closed coin drop-down still counts as open";
  // Because the coin flag is still set, this press counts as closing. It opens nothing, shuts the
  // heart drop-down as well and clears both flags.
  Press("Canvas/MainMenuPanel/CoinCounter");
  Seconds(0.6);
  EXPECT_EQ(Rt().Find("Canvas/CoinInfo"), nullptr);
  EXPECT_EQ(Rt().Find("Canvas/HeartInfo"), nullptr);
  EXPECT_FALSE(Menu().isCoinInfoOpened);
  EXPECT_FALSE(Menu().isHeartInfoOpened);
  EXPECT_EQ(Rt().Find("Canvas/hAcInfoCloser"), nullptr);
}

struct BackCase {
  std::vector<double> gaps;  // seconds before each press after the first
  bool quits;
};

TEST_F(MainMenuTest, BackKeyTwiceWithinSevenTenthsOfASecondQuits) {
  // Only the gap between neighbouring presses matters: four presses 0.8 s apart do not quit,
  // however many there are. 0.65 and 0.8 lie on either side of the limit.
  const BackCase cases[] = {
      {{0.3}, true},
      {{0.65}, true},
      {{0.8}, false},
      {{0.8, 0.8, 0.8}, false},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.gaps.size() + 1) + " presses, first gap " +
                 std::to_string(c.gaps[0]));
    Application::Reset();
    Launch();
    PressKey(Key::Back);
    for (double gap : c.gaps) {
      // PressKey runs one frame itself, so that frame is taken off the wait and the presses lie
      // exactly `gap` apart: 0.65 s is 0.633 s of waiting and 0.017 s for the press.
      Seconds(gap - 1.0 / 60.0);
      PressKey(Key::Back);
    }
    EXPECT_EQ(Rt().QuitRequested(), c.quits);
  }
}

TEST_F(MainMenuTest, BackKeyLeavesEachPageBeforeItCountsTowardsQuitting) {
  Launch();
  Press("Canvas/MainMenuPanel/IllustrationButton");
  Seconds(0.4);
  Press("Canvas/IllustrationPanel/BombsButton");
  Seconds(0.4);
  Press("Canvas/BombIllustration/Bomb2");
  Seconds(0.5);
  ASSERT_NE(Rt().Find("Canvas/BombInfoPanel"), nullptr);
  PressKey(Key::Back);  // the pop-up
  Seconds(0.4);
  EXPECT_EQ(Rt().Find("Canvas/BombInfoPanel"), nullptr);
  PressKey(Key::Back);  // the bomb page
  Seconds(0.4);
  PressKey(Key::Back);  // the illustrations
  Seconds(0.4);
  EXPECT_EQ(Rt().Find("Canvas/IllustrationPanel"), nullptr);
  EXPECT_NE(Rt().Find("Canvas/MainMenuPanel"), nullptr);
  // The three presses came about 0.4 s apart, inside the 0.7 s limit. Had two in a row counted
  // towards quitting, the game would have ended.
  EXPECT_FALSE(Rt().QuitRequested());

  Press("Canvas/MainMenuPanel/SettingsButton");
  Seconds(0.4);
  PressKey(Key::Back);
  Seconds(0.1);
  PressKey(Key::Back);  // the settings were closed by the first press: this one counts
  Seconds(0.1);
  EXPECT_FALSE(Rt().QuitRequested());
  // The second one that counts, about 0.1 s after the first, so this one quits.
  PressKey(Key::Back);
  EXPECT_TRUE(Rt().QuitRequested());
}

}  // namespace
