/*
 * Runs the first level's real interface headless and checks what it shows, when it shows it and
 * what it saves. Most tests load that level with an empty street, go through its opening, then
 * raise the controller's static events or press named buttons, step the virtual clock and read
 * labels, rectangles, child objects or save files. Many delays are checked from both sides, a
 * little before and a little after the expected moment. Screen size, advert service, preferences
 * and the record of save problems outlive a scene, so what a test changes there has to be put
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "engine/platform/TempDataFolder.h"
#include "game/support/LevelSceneFixture.h"
#include "level/InLevelController.h"
#include "level/LoadLevelManager.h"
#include "level/NrbfStream.h"
#include "level/SaveSystem.h"
#include "platform/DataFolder.h"
#include "platform/HouseAdService.h"
#include "platform/PreferencesStore.h"
#include "player/SpyPlayer.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InGameUIManager.h"
#include "ui/LevelInterfaceButtons.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

using SaveLoadSystem::SaveSystem;

namespace {

// The first level with an empty street (so that nothing but the test raises the interface's
// events), its real interface, and a loading scene to leave through.
class InterfaceTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    InstallInstantAds();
  }
  // The base goes first, so the scenes are gone before the advert service they may use is taken
  // away. The screen size is program-wide and some tests change it, so it is put back here for the
  // next one.
  void TearDown() override {
    LevelSceneTest::TearDown();
    AdService::Install(nullptr);
    UISystem::SetScreenSize({1280.f, 720.f});
  }

  // May be called again within one test: each load makes a fresh runtime, so references taken from
  // the scene before it must be looked up anew.
  void LoadQuietLevel() {
    LevelFile level = Shipped("levels/level1.json");
    level.levelData.crowdsNumber = 0;
    level.levelData.policeNumber = 0;
    level.levelData.equippedNumber = 0;
    // Fixed here, with the reward below, so that the coins of a win can be worked out in the tests
    // whatever the level file says.
    level.levelData.killRestriction = 5;
    level.levelData.winReward = 100;
    level.tutorialSteps.clear();  // its steps would stop the countdown as play begins
    Load(level);
    // Added after loading, because the scene list belongs to the runtime that Load has just made.
    // The scene is empty: the tests only ask whether it was reached.
    Rt().Scenes().Add({"LoadingScene", [](Runtime&) {}, {}});
  }

  InGameUIManager& Ui() { return *Rt().Find("Canvas")->Get<InGameUIManager>(); }
  SceneObject& Canvas() { return *Rt().Find("Canvas"); }
  UIRect& RectAt(const char* path) { return *Canvas().Find(path)->Get<UIRect>(); }
  // Counts direct children only, and leaves out those already marked for destruction, which can
  // still be in the list.
  int CountChildren(SceneObject& parent, const std::string& name) {
    int n = 0;
    for (const auto& child : parent.Children())
      n += child->Name() == name && !child->IsDestroying();
    return n;
  }
  // Game time from which a test measures its moments.
  double start_ = 0.0;
  // The raw bytes of a save file, so that tests compare the stored format itself and not what the
  // loader makes of it.
  static std::vector<std::uint8_t> Saved(const char* file) {
    return TempDataFolder::ReadBytes(DataFolder::Path() + "/" + file);
  }
};

// The input is a count of tenths of a second: 1250 is 125 s, shown as 2:05. From 600 up the tenths
// are dropped (605 gives 1:00); from 599 down they are shown and the minutes go.
TEST(CountDownLabelTest, MinutesTheLastMinuteAndItsTenths) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1250", "2:05"}, {"1200", "2:00"}, {"605", "1:00"}, {"600", "1:00"}, {"599", "59.9"},
      {"300", "30.0"},  {"50", "5.0"},    {"10", "1.0"},   {"9", "0.9"},    {"0", "0.0"}};
  for (const auto& [tenths, shown] : cases) {
    EXPECT_EQ(InGameUIManager::CountDownLabel(tenths), shown) << tenths;
  }
}

// The opening is not played, so the level's own countdown still waits for the tap and the label
// shows just the numbers raised here. The limit is inclusive: 300 tenths already has the colours,
// 301 does not.
TEST_F(InterfaceTest, CountdownTakesItsWarningColoursAtThirtySeconds) {
  LoadQuietLevel();
  TextLabel& label = *Ui().countDownText.Get();
  InLevelController::OnCountDownNumberChanged.Raise("301");
  EXPECT_EQ(label.Text(), "30.1");
  EXPECT_FALSE(label.colorGradient.has_value());
  InLevelController::OnCountDownNumberChanged.Raise("300");
  EXPECT_EQ(label.Text(), "30.0");
  EXPECT_TRUE(label.colorGradient.has_value());
  InLevelController::OnCountDownNumberChanged.Raise("299");
  EXPECT_TRUE(label.colorGradient.has_value()) << "nothing takes the colours away again";
}

// Three raises in the same frame must not show together: they wait in a queue and start 1.5 s
// apart.
TEST_F(InterfaceTest, ValueTagsShowOneAfterAnotherWithTheirSignsAndColours) {
  LoadQuietLevel();
  StartPlay();  // the opening's own tag (the first kill count, 0) has come and gone
  SceneObject& deploying = *Canvas().Find("DeployingBombs");
  // The kill count 0 -> 1 queues a kind 1 tag before the label changes.
  InLevelController::OnKilledNumberChanged.Raise("1");
  InLevelController::OnPopulationChangeValueTagAnim.Raise(-1, 0);
  InLevelController::OnGiveWantedReward.Raise(500, 2);
  start_ = Rt().GameTimeExact();
  EXPECT_EQ(Ui().killedNumber.Get()->Text(), "1");
  struct Seen {
    double at;
    int tags;
  };
  std::vector<std::string> texts;
  std::vector<Color> colours;
  // Notes a text when it differs from the last one noted. While two tags overlap, a second look
  // would find the older text different again and note it twice, so the times below look at each
  // overlap once, at 1.6 s and at 3.1 s.
  auto note = [&] {
    for (const auto& child : deploying.Children()) {
      if (child->Name() != "ValueTag" || child->IsDestroying()) continue;
      const TextLabel* t = child->Child(0)->Get<TextLabel>();
      if (texts.empty() || texts.back() != t->Text()) {
        texts.push_back(t->Text());
        // Alpha is set to 1, so a tag's fading plays no part in the comparison.
        colours.push_back({t->color.r, t->color.g, t->color.b, 1.f});
      }
    }
  };
  // Started 0, 1.5 and 3 s after the raise; each lives 2.5 s.
  for (const Seen& s : {Seen{0.1, 1}, Seen{1.4, 1}, Seen{1.6, 2}, Seen{2.6, 1}, Seen{3.1, 2},
                        Seen{4.1, 1}, Seen{5.6, 0}}) {
    // Steps to a moment counted from the start, not by a fixed amount, so that the rounding to
    // whole frames does not add up over the seven looks.
    Rt().StepSeconds(s.at - (Rt().GameTimeExact() - start_));
    note();
    // At 1.6 s the first tag (until 2.5) and the second (from 1.5) are both there; at 2.6 s the
    // second is alone; at 5.6 s the third, started at 3.0, has ended at 5.5.
    EXPECT_EQ(CountChildren(deploying, "ValueTag"), s.tags) << "at " << s.at << " s";
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"+1", "-1", "$500"}));
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], (Color{1.f, 0.f, 0.f, 1.f})) << "a death is red";
  // The colour does not follow the sign: +1 is red, while -1 and the reward are green.
  EXPECT_EQ(colours[1], (Color{0.f, 1.f, 0.f, 1.f}));
  EXPECT_EQ(colours[2], (Color{0.f, 1.f, 0.f, 1.f}));
  EXPECT_EQ(Ui().QueuedValueTags(), 0u);
}

TEST_F(InterfaceTest, StartSequenceTimingsAndTheLoadingPanelsShiftsOnOtherHeights) {
  // The shifts round down, also below zero: -1081 >> 1 is -541, where a division would give -540,
  // and 1440 >> 6 is 22. The canvas is 1920 units wide on these screens, so 1024 by 768 is 768 *
  // 1920 / 1024 = 1440 units high.
  struct Case {
    Vec2 screen;
    float up, down;  // H >> 6 and -H >> 1 of the canvas height H
  };
  // 1080 and 1081 canvas units high, and a 4:3 screen (1440 units).
  for (const Case& c : {Case{{1920.f, 1080.f}, 16.f, -540.f}, Case{{1920.f, 1081.f}, 16.f, -541.f},
                        Case{{1024.f, 768.f}, 22.f, -720.f}}) {
    // Set before loading, so that the start sequence takes its distances from this height.
    UISystem::SetScreenSize(c.screen);
    LoadQuietLevel();
    start_ = Rt().GameTimeExact();
    SceneObject& go = *Canvas().Find("StartPanel/ContinueStartAnimationButton");
    Transform& loading = Canvas().Find("StartPanel/S_LoadingPanel")->GetTransform();
    Rt().StepSeconds(4.4);
    EXPECT_FALSE(go.ActiveSelf()) << "the prompt comes 4.7 s in";
    // Up to H >> 6 at 4.7 s (linear, within a frame's climb), then down to -H >> 1 by 5.0 s.
    float highest = -1e9f;
    // The top of the climb may fall between two frames, so the highest position is gathered frame
    // by frame across 4.7 s.
    while (Rt().GameTimeExact() - start_ < 4.8) {
      Rt().Step();
      highest = std::max(highest, loading.LocalPosition().y);
    }
    // The climb takes 0.2 s, so at 60 frames a second one frame is 16 / 0.2 / 60, about 1.33
    // units: the peak seen may miss the true one by that much.
    EXPECT_NEAR(highest, c.up, c.up / 0.2f / 60.f + 0.01f) << c.screen.y;
    Rt().StepSeconds(0.3);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_FLOAT_EQ(loading.LocalPosition().y, c.down) << c.screen.y;
    // Without a tap the level waits: no countdown, however long.
    Rt().StepSeconds(20.0);
    EXPECT_FALSE(Ui().CountDownRunning());
    EXPECT_TRUE(InLevelController::isInTransition);
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "continue"));
    // 4.1 s and then 0.15 s more put the two looks on either side of the 4.2 s.
    Rt().StepSeconds(4.1);
    EXPECT_FALSE(Ui().CountDownRunning());
    Rt().StepSeconds(0.15);
    EXPECT_TRUE(Ui().CountDownRunning()) << "4.2 s after the tap the countdown runs";
    EXPECT_FALSE(InLevelController::isInTransition);
    EXPECT_FALSE(Canvas().Find("StartPanel")->ActiveSelf());
  }
}

TEST_F(InterfaceTest, BombPanelOpensAndClosesAndAPurchaseRefusedForMoneyFlashes) {
  LoadQuietLevel();
  StartPlay();
  InGameUIManager& ui = Ui();
  SceneObject& mask = *ui.bombsChoosingPanelMask.Get();
  Transform& panel = ui.bombsChoosingPanel.Get()->GetTransform();
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "bombs"));
  EXPECT_TRUE(ui.IsBombChoosingPanelOpened());
  EXPECT_TRUE(mask.ActiveSelf()) << "shown at once on opening";
  Rt().StepSeconds(0.35);
  EXPECT_FLOAT_EQ(panel.LocalPosition().x, 145.3f);
  EXPECT_FLOAT_EQ(panel.LocalPosition().y, -283.5f);
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "item3"));
  Rt().StepSeconds(0.35);
  // The chosen bomb's card is opaque and another one is faded to 0.3.
  EXPECT_FLOAT_EQ(ui.bombsUI[3].Get()->Alpha(), 1.f);
  EXPECT_FLOAT_EQ(ui.bombsUI[0].Get()->Alpha(), 0.3f);
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "done"));
  EXPECT_FALSE(ui.IsBombChoosingPanelOpened());
  // 0.2 s and then 0.35 s in all: one look before the mask is hidden and one after.
  Rt().StepSeconds(0.2);
  EXPECT_TRUE(mask.ActiveSelf()) << "hidden 0.3 s after closing starts";
  Rt().StepSeconds(0.15);
  EXPECT_FALSE(mask.ActiveSelf());
  // Closed, it is off the screen, here a small one whose width in pixels is less than the
  // canvas's in units.
  EXPECT_LE(ui.bombsChoosingPanel.Get()->Get<UIRect>()->WorldCorners()[2].x, 0.f)
      << "the closed panel still shows at the screen's left";

  // Next to the first building with too little money for bomb 3 ($500): refused, twice.
  InLevelController& c = Controller();
  // Less than the $500 of bomb 3, so the purchase must fail for money and for no other reason.
  c.money = 100;
  c.OnMoneyChange();
  const LevelBuilding first = Shipped("levels/level1.json").buildings.front();
  // Half the building's height and 0.5 units more below its position, which puts the spy in the
  // street just under its lower edge.
  Rt().Find("PlayerSpy")
      ->GetTransform()
      .SetPosition(first.position - Vec2{0.f, first.size.y * 0.5f + 0.5f});
  // Some frames have to run before the press, so that the level takes in the spy's new place.
  Rt().StepFrames(3);
  // Bomb 3 is still the chosen one, from the press on its card above.
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "plant"));
  Rt().StepSeconds(0.25);
  TextLabel& balance = *ui.balanceText.Get();
  EXPECT_EQ(balance.color, (Color{1.f, 0.f, 0.f, 1.f})) << "the money flashes red";
  // Pressed while the first flash still runs. A flash that remembered the colour it found, red at
  // this moment, and went back to it would leave the balance red for good; the last check rules
  // that out.
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "plant"));
  Rt().StepSeconds(2.0);
  EXPECT_EQ(c.money, 100);
  EXPECT_EQ(balance.color, InGameUIManager::kBalanceColour) << "overlapping flashes end green";
}

TEST_F(InterfaceTest, ThrowAnimationFliesForOneThreeSecondsAndAWinRemovesTheFirstCopy) {
  LoadQuietLevel();
  StartPlay();
  SceneObject* spy = Rt().Find("PlayerSpy");
  InLevelController::OnThrowBombImage.Raise(8, spy);
  Rt().Step();
  ASSERT_EQ(CountChildren(Canvas(), "ThrowBomb(Clone)"), 1);
  Rt().StepSeconds(1.2);
  EXPECT_EQ(CountChildren(Canvas(), "ThrowBomb(Clone)"), 1);
  Rt().StepSeconds(0.2);
  EXPECT_EQ(CountChildren(Canvas(), "ThrowBomb(Clone)"), 0) << "removed after 1.3 s";

  InLevelController::OnThrowBombImage.Raise(8, spy);
  InLevelController::OnThrowBombImage.Raise(9, spy);
  Rt().Step();
  ASSERT_EQ(CountChildren(Canvas(), "ThrowBomb(Clone)"), 2);
  // Just a frame or two after the raises, far short of 1.3 s, so a copy that goes now goes because
  // of the win and not of its age.
  InLevelController::OnGameWin.Raise();
  Rt().Step();
  EXPECT_EQ(CountChildren(Canvas(), "ThrowBomb(Clone)"), 1) << "only the first found";
}

TEST_F(InterfaceTest, AlertBarGrowsShakesAndSettlesOnTime) {
  LoadQuietLevel();
  StartPlay();
  Controller().StopAllSequences();  // the level's own alert decay stays out of it
  InGameUIManager& ui = Ui();
  UIRect& bar = *ui.alertLevelSlider.Get()->Object().Get<UIRect>();
  Slider& slider = *ui.alertLevelSlider.Get();
  // These compare with the end sizes, so they hold once the growing or shrinking is over and not
  // on the way.
  auto big = [&] { return bar.sizeDelta == Vec2{220.f, 50.f}; };
  auto idle = [&] { return bar.sizeDelta == Vec2{120.f, 30.f}; };

  // A fall with time while idle moves only the value.
  InLevelController::OnAlertLevelChangedUIUnimportant.Raise(12);
  Rt().StepSeconds(0.55);
  EXPECT_FLOAT_EQ(slider.Value(), 12.f);
  EXPECT_TRUE(idle());

  // The flag marks a rise in the alert level, and a rise is what shakes the bar.
  InLevelController::OnAlertLevelChangedUI.Raise(40, true);
  Rt().StepSeconds(0.35);
  EXPECT_TRUE(big());
  EXPECT_NE(bar.AnchoredPosition().y, -150.f) << "a rise shakes the bar";
  Rt().StepSeconds(0.5);
  EXPECT_FLOAT_EQ(bar.AnchoredPosition().y, -150.f) << "and the shake ends where it began";
  EXPECT_FLOAT_EQ(slider.Value(), 40.f);
  Rt().StepSeconds(0.5);  // a second detection 1.35 s after the first, a fall: no shake
  InLevelController::OnAlertLevelChangedUI.Raise(35, false);
  Rt().StepSeconds(0.35);
  EXPECT_FLOAT_EQ(bar.AnchoredPosition().y, -150.f);
  // Now 3.35 s after the first detection and 2.0 s after the second. Had the wait not begun anew,
  // the shrink would have run from 2.3 to 2.8 s after the first and the bar would be small by now.
  Rt().StepSeconds(1.65);
  EXPECT_TRUE(big()) << "still large 2.3 s after the first: the wait began anew";
  EXPECT_FLOAT_EQ(slider.Value(), 35.f);
  // 2.9 s after the second detection, just past 2.3 + 0.5 = 2.8 s.
  Rt().StepSeconds(0.9);  // 2.3 s after the second, plus the 0.5 s of the shrink
  EXPECT_TRUE(idle());
  EXPECT_FLOAT_EQ(bar.AnchoredPosition().y, -97.f);
}

TEST_F(InterfaceTest, PauseStopsTimeAfterThreeTenthsAndAQuickResumeKeepsItRunning) {
  LoadQuietLevel();
  StartPlay();
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "pause"));
  // Short of the 0.3 s after which time stops; the six frames that follow, 0.1 s, go past it.
  Rt().StepSeconds(0.25);
  EXPECT_EQ(Rt().GetTime().timeScale, 1.f);
  Rt().StepFrames(6, 1.0 / 60.0);  // real time: game time is about to stand
  EXPECT_EQ(Rt().GetTime().timeScale, 0.f);
  const double frozen = Rt().GameTimeExact();
  Rt().StepFrames(30, 1.0 / 60.0);
  EXPECT_EQ(Rt().GameTimeExact(), frozen) << "paused: game time stands";
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "resume"));
  EXPECT_EQ(Rt().GetTime().timeScale, 1.f) << "resuming restores time at once";
  Rt().StepSeconds(0.35);
  EXPECT_FALSE(Ui().pausePanel.Get()->ActiveSelf());

  // A resume 0.1 s after the pause: the pending stop never comes.
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "pause"));
  Rt().StepSeconds(0.1);
  // Resumes through the controller itself, 0.2 s before the stop is due. The full second after it
  // leaves ample time for a stop that was not cancelled to show.
  Controller().ResumeGame();
  Rt().StepSeconds(1.0);
  EXPECT_EQ(Rt().GetTime().timeScale, 1.f);
  EXPECT_FALSE(Ui().pausePanel.Get()->ActiveSelf());
  EXPECT_TRUE(Ui().CountDownRunning());
}

// The large map's camera draws the whole level, so it draws only while the start screen or the
// pause panel shows its picture, and a few times a second at most.
TEST_F(InterfaceTest, TheLargeMapIsDrawnOnlyWhileAMapShowsAndAFewTimesASecond) {
  LoadQuietLevel();
  Camera& camera = *Rt().Find("LargeMapCamera")->Get<Camera>();
  // Counts the frames after which the camera is enabled, which is when it draws. The step is given
  // in real time, so the count also works while game time stands.
  auto drawnFrames = [&](int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      Rt().Step(1.0 / 60.0);
      drawn += camera.IsActiveAndEnabled() ? 1 : 0;
    }
    return drawn;
  };
  Rt().StepSeconds(1.0);
  const int starting = drawnFrames(60);
  // 60 frames are one second, so this is about ten drawings a second, with one either way for
  // where the second begins.
  EXPECT_GE(starting, 9) << "the start screen's map";
  EXPECT_LE(starting, 11);
  StartPlay();
  EXPECT_EQ(drawnFrames(60), 0) << "in play no map shows";

  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "pause"));
  Rt().Step(1.0 / 60.0);
  EXPECT_TRUE(camera.IsActiveAndEnabled()) << "the pause's map, the frame it shows";
  Rt().StepFrames(30, 1.0 / 60.0);  // game time stands from 0.3 s on
  // Two seconds of real time, counted after the pause has stopped game time.
  EXPECT_EQ(drawnFrames(120), 0) << "paused: nothing moves on the map";
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "resume"));
  Rt().StepSeconds(0.5);
  EXPECT_EQ(drawnFrames(60), 0);
}

TEST_F(InterfaceTest, WinSavesItsCoinsAndTheLevelByteForByte) {
  LoadQuietLevel();
  StartPlay();
  // Coins from before, to show that a win adds to them: 50 + 103 = 153 in the file, while the
  // panel shows just the 103 won.
  SaveSystem::SaveCoin(50);
  InLevelController::OnKilledNumberChanged.Raise("2");
  Controller().GameWin();
  // winReward 100 + kill limit 5 - 2 kills = 103 coins; the scene's build index 1 saves 0.
  EXPECT_EQ(Saved("LL"), NrbfStream::WriteString("0"));
  Rt().Step();
  EXPECT_EQ(Saved("CC"), NrbfStream::WriteString("153"));
  Rt().StepSeconds(3.0);
  EXPECT_EQ(Ui().coinText.Get()->Text(), "+103");
  EXPECT_FALSE(Ui().CountDownRunning());
  EXPECT_FALSE(Ui().pauseButton.Get()->ActiveSelf());
  EXPECT_TRUE(Ui().gameWinPanel.Get()->ActiveSelf());
}

TEST_F(InterfaceTest, RestartCostsAHeartAndWithoutOneGoesToTheMenu) {
  // Both rounds end with no heart left and in the loading scene, so the target level is what tells
  // a restart from the way to the menu.
  for (const int hearts : {1, 0}) {
    LoadQuietLevel();
    StartPlay();
    // Saved after play has begun and before the loss, so the retry finds exactly this number.
    SaveSystem::SaveHeart(hearts);
    Controller().GameLose();
    Rt().StepSeconds(3.0);
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "retry")) << hearts;
    Rt().StepFrames(5, 1.0 / 60.0);  // the way to the menu shows an interstitial first
    EXPECT_EQ(Rt().ActiveSceneName(), "LoadingScene");
    EXPECT_EQ(SaveSystem::LoadHeart(), 0) << "one taken, or none when there is none";
    EXPECT_EQ(Saved("HH"), NrbfStream::WriteString("0"));
    EXPECT_EQ(LoadLevelManager::targetLevel(), hearts == 1 ? 1 : 0)
        << "the same level again, or the menu";
    EXPECT_EQ(Rt().GetTime().timeScale, 1.f);
  }
}

}  // namespace

namespace {

TEST_F(InterfaceTest, ADamagedCoinFileIsShownToThePlayerAndLeftAsItWas) {
  LoadQuietLevel();
  StartPlay();
  // The record of problems is program-wide: it is cleared first, so that the message comes from
  // this win, and again at the end, so that the next test starts without it.
  SaveSystem::ForgetProblems();
  const std::vector<std::uint8_t> damaged = {0x00, 0x01, 0x02};
  TempDataFolder::WriteBytes(DataFolder::Path() + "/CC", damaged);
  Controller().GameWin();
  Rt().StepSeconds(1.0);
  TextLabel& problem = *Ui().saveProblemText.Get();
  EXPECT_TRUE(problem.Object().ActiveSelf());
  EXPECT_NE(problem.Text().find("could not be saved"), std::string::npos) << problem.Text();
  EXPECT_EQ(Saved("CC"), damaged) << "the coins are not written over a file that cannot be read";
  // The two saves are separate, so a failure of the coins must not hold up the level's progress.
  EXPECT_EQ(Saved("LL"), NrbfStream::WriteString("0")) << "the level is saved all the same";
  SaveSystem::ForgetProblems();
}

}  // namespace

namespace {

// Every button and card of play lies on the screen and off the joystick's area, for both hands
// on 16:9, 4:3 and 20:9 screens.
TEST_F(InterfaceTest, PlayLayoutFitsEveryScreenShapeForBothHands) {
  struct Shape {
    Vec2 screen;
    bool leftHanded;
  };
  for (const Shape& shape : {Shape{{1920.f, 1080.f}, false}, Shape{{1024.f, 768.f}, false},
                             Shape{{2400.f, 1080.f}, false}, Shape{{1920.f, 1080.f}, true},
                             Shape{{1024.f, 768.f}, true}, Shape{{2400.f, 1080.f}, true}}) {
    UISystem::SetScreenSize(shape.screen);
    // Set before loading, like the screen size, so that the level comes up already laid out for
    // that hand.
    PreferencesStore::Instance().SetInt("Move", shape.leftHanded ? 1 : 0);
    LoadQuietLevel();
    StartPlay();
    // Laid out now, so that the corners read below are up to date.
    UISystem::Of(Rt()).Layout();
    // Strict comparisons, so rectangles that merely touch do not overlap: one ending at x = 10 and
    // one beginning there are apart.
    auto overlaps = [](const Rect& a, const Rect& b) {
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
             b.y < a.y + a.height;
    };
    // Made from the bottom-left and top-right corners, in screen pixels with y upwards, which is
    // right for rectangles that are not turned.
    auto box = [](SceneObject& o) {
      const auto c = o.Get<UIRect>()->WorldCorners();
      return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    const Rect screen{0.f, 0.f, shape.screen.x, shape.screen.y};
    const Rect stick = box(*Ui().joystickArea.Get());
    const std::string where = std::to_string(static_cast<int>(shape.screen.x)) + "x" +
                              std::to_string(static_cast<int>(shape.screen.y)) +
                              (shape.leftHanded ? " left" : " right");
    // The half pixel here and below allows for rounding when canvas units become pixels.
    EXPECT_GE(stick.x, -0.5f) << where;
    EXPECT_GE(stick.y, -0.5f) << "the joystick's area reaches below the screen at " << where;
    EXPECT_LE(stick.x + stick.width, shape.screen.x + 0.5f) << where;
    for (const char* name : {"plant", "bombs", "pause"}) {
      Button* b = LevelInterfaceButtons::Find(Rt(), name);
      ASSERT_NE(b, nullptr) << name;
      const Rect r = box(b->Object());
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.width + 0.5f &&
                  r.y + r.height <= screen.height + 0.5f)
          << name << " off the screen at " << where;
      EXPECT_FALSE(overlaps(r, stick)) << name << " over the joystick at " << where;
    }
    // Checked against the joystick and the screen's left and right sides, not its top and bottom.
    for (const char* path : {"DeployingBombs/Counters", "DeployingBombs/Wanted"}) {
      const Rect r = box(*Canvas().Find(path));
      EXPECT_FALSE(overlaps(r, stick)) << path << " over the joystick at " << where;
      EXPECT_GE(r.x, -0.5f) << path << " at " << where;
      EXPECT_LE(r.x + r.width, screen.width + 0.5f) << path << " at " << where;
    }
  }
  // The store is shared by the whole program, so the hand is taken out again for the tests that
  // follow.
  PreferencesStore::Instance().DeleteKey("Move");
}

}  // namespace
