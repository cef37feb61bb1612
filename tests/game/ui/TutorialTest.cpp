/*
 * Runs the tutorial twice over: on a small hand-built canvas, where the tests raise
 * InGameUIManager::TutorialNext or call the click handlers directly, and in the loaded level,
 * where they press the real buttons after the opening. In both, a step is watched through its text
 * object being active, and TutoNow is one ahead of the step on screen: it reads 1 while step 0
 * shows. The countdown is followed by counting its pause and resume events in the first fixture
 * and through CountDownRunning and countDownNum in the second. Time moves when a test steps the
 * runtime, so the waits decide whether a text is still typing when a button is pressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "game/support/LevelSceneFixture.h"
#include "ui/InGameUIManager.h"
#include "ui/InGameUITutotialExtension.h"
#include "ui/TextLabel.h"
#include "ui/TextType.h"
#include "ui/Tutorial.h"
#include "ui/TutorialTasks.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

namespace {

// Counts how often the tutorial raises its two countdown events, so a test can tell a second pause
// from a single one, which a flag could not.
struct CountdownLog {
  int paused = 0;
  int resumed = 0;
  void OnPause() { ++paused; }
  void OnResume() { ++resumed; }
};

// A tutorial of plain widgets in a scene of its own, with the countdown's two events logged.
class TutorialTest : public testing::Test {
 protected:
  void SetUp() override {
    Tutorial::OnPauseCountDown.Subscribe(&log, &CountdownLog::OnPause);
    Tutorial::OnResumeCountDown.Subscribe(&log, &CountdownLog::OnResume);
    SceneObject& canvas = ui::CreateCanvas(rt);
    mask = &ui::CreateRect(canvas, "Mask");
    next = &ui::CreateRect(canvas, "Next");
    close = &ui::CreateRect(canvas, "Close");
    arrow = &ui::CreateRect(canvas, "Arrow");
    point = &ui::CreateRect(canvas, "Point");
    point->GetTransform().SetPosition({300.f, 200.f});
    // The four widgets start hidden, so one found active later was switched on by a step. The
    // point stays active because it is just the place the arrow is sent to.
    for (SceneObject* o : {mask, next, close, arrow}) o->SetActive(false);
    tutorial = &canvas.Add<Tutorial>();
    tutorial->tutoMask = mask->Handle();
    tutorial->tutoNextButton = next->Handle();
    tutorial->tutoCloseButton = close->Handle();
    tutorial->tutoArrow = arrow->Handle();
    canvasObject = &canvas;
  }
  // The events are static and outlive the fixture, while the log is a member of it. Without this,
  // a later test's events would reach a log that is gone.
  void TearDown() override {
    Tutorial::OnPauseCountDown.Unsubscribe(&log, &CountdownLog::OnPause);
    Tutorial::OnResumeCountDown.Unsubscribe(&log, &CountdownLog::OnResume);
  }

  // A step with everything shown, or with its text only; typed when `typed`.
  TextLabel& AddStep(const std::string& text, bool everything, bool typed = false) {
    // The number of texts so far gives each label its own name: Text0, Text1 and so on.
    TextLabel& label = ui::CreateText(*canvasObject, "Text" + std::to_string(texts.size()), text,
                                      {}, {800.f, 200.f});
    if (typed) label.Object().Add<TextType>().m_characterInterval = 0.1f;
    // The text starts hidden, so Shown reports true for it once the tutorial has turned it on.
    label.Object().SetActive(false);
    TutoObject step;
    step.tutoText = label.HandleAs<TextLabel>();
    step.allowArrow = step.allowTutoMask = step.allowNextButton = step.allowCloseButton =
        everything;
    // The point and the angle are set even when the step asks for no arrow; allowArrow alone
    // differs, so a plain step shows that this flag is obeyed.
    step.arrowPoint = point->Handle();
    step.arrowRotation = 90.f;
    tutorial->tutoObjects.push_back(step);
    // Filled in the same order as tutoObjects, so entry i of Shown speaks of step i.
    texts.push_back(&label);
    return label;
  }
  // Gives one flag per added step. Comparing the whole list catches an old step left on screen as
  // well as a new one that failed to appear.
  [[nodiscard]] std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const TextLabel* t : texts) shown.push_back(t->Object().ActiveSelf());
    return shown;
  }
  [[nodiscard]] bool AnyWidgetShown() const {
    return mask->ActiveSelf() || next->ActiveSelf() || close->ActiveSelf() || arrow->ActiveSelf();
  }

  // The runtime holds the scene; the raw pointers below refer to objects in it and own nothing.
  Runtime rt;
  CountdownLog log;
  SceneObject* canvasObject = nullptr;
  SceneObject *mask = nullptr, *next = nullptr, *close = nullptr, *arrow = nullptr,
              *point = nullptr;
  Tutorial* tutorial = nullptr;
  std::vector<TextLabel*> texts;
};

TEST_F(TutorialTest, TwoStepsShowNextAndResumeTheCountdownOncePastTheLast) {
  AddStep("Walk", true);
  AddStep("Plant", true);
  rt.Step();
  InGameUIManager::TutorialNext.Raise();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
  EXPECT_EQ(log.paused, 1);
  EXPECT_TRUE(mask->ActiveSelf() && next->ActiveSelf() && close->ActiveSelf() &&
              arrow->ActiveSelf());
  EXPECT_EQ(arrow->GetTransform().Position(), (Vec2{300.f, 200.f}));
  EXPECT_FLOAT_EQ(arrow->GetTransform().LocalRotation(), 90.f);

  tutorial->NextClicked();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
  // Moving on to another step raises the pause event again, without a resume in between.
  EXPECT_EQ(log.paused, 2);
  EXPECT_EQ(log.resumed, 0);

  tutorial->NextClicked();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(AnyWidgetShown());
  EXPECT_EQ(log.resumed, 1);
  EXPECT_EQ(tutorial->TutoNow(), 2);
  // Every later call finds no step left and resumes again; nothing else changes.
  tutorial->NextClicked();
  EXPECT_EQ(log.resumed, 2);
  EXPECT_EQ(tutorial->TutoNow(), 2);
}

TEST_F(TutorialTest, NextWhileTypingCompletesTheTextAndShowsNoNewStep) {
  TextLabel& first = AddStep("<color=red>Walk</color> the spy", true, true);
  AddStep("Plant", true);
  rt.Step();
  InGameUIManager::TutorialNext.Raise();
  // At 0.1 s a character, 0.25 s covers the intervals ending at 0.1 and 0.2 but not the one at
  // 0.3, so the text is surely unfinished for the press below.
  rt.Step(0.25);  // typing: two letters in
  TextType& typer = *first.Object().Get<TextType>();
  ASSERT_FALSE(typer.isDone);
  ASSERT_NE(first.Text(), "<color=red>Walk</color> the spy");

  tutorial->NextClicked();
  EXPECT_TRUE(typer.isDone);
  EXPECT_EQ(first.Text(), "<color=red>Walk</color> the spy");
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
  // The press was spent on finishing the text, so the position has not moved and the next press
  // can show step 1.
  EXPECT_EQ(tutorial->TutoNow(), 1);
  // One pause came from showing the step and one from the press that completed its text.
  EXPECT_EQ(log.paused, 2) << "the countdown stays stopped";
  EXPECT_EQ(log.resumed, 0);

  tutorial->NextClicked();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
}

TEST_F(TutorialTest, CloseHidesTheStepAndLeavesTheCountdownStopped) {
  AddStep("Walk", true);
  AddStep("Plant", false);
  rt.Step();
  InGameUIManager::TutorialNext.Raise();
  tutorial->CloseClicked();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(AnyWidgetShown());
  // Closing hides the step without moving the position, which already names step 1 as the one to
  // show next.
  EXPECT_EQ(tutorial->TutoNow(), 1);
  EXPECT_EQ(log.resumed, 0);

  // Only the next TutorialNext goes on; a step with nothing asked for shows only its text.
  rt.StepFrames(10);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
  InGameUIManager::TutorialNext.Raise();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
  EXPECT_FALSE(AnyWidgetShown());
  // One pause for each of the two steps shown; closing added none.
  EXPECT_EQ(log.paused, 2);
}

TEST_F(TutorialTest, ADisabledTutorialDoesNotAnswer) {
  AddStep("Walk", true);
  rt.Step();
  tutorial->SetEnabled(false);
  rt.Step();
  InGameUIManager::TutorialNext.Raise();
  EXPECT_EQ(Shown(), (std::vector<bool>{false}));
  EXPECT_EQ(log.paused, 0);
}

// The shipped tutorial level (build index 3) with its interface.
class TutorialLevelTest : public LevelSceneTest {
 protected:
  // Loads the level and presses continue, leaving the opening to run on; callers step time until
  // the first step shows. It returns void because the ASSERT macros return from the function they
  // stand in.
  void LoadTutorialLevel(bool firstTutorialSwitch = false) {
    LevelFile level = Shipped("levels/level1.json");
    ASSERT_GE(level.tutorialSteps.size(), 2u);
    steps = level.tutorialSteps.size();
    Load(level);
    // Set after loading, since Load builds the canvas, and before any time passes, so the opening
    // finds the switch in place.
    Ui().tutorials[0] = firstTutorialSwitch;
    Rt().StepSeconds(4.8);
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "continue"));
  }
  InGameUITutotialExtension& Ui() {
    return *dynamic_cast<InGameUITutotialExtension*>(Rt().Find("Canvas")->Get<InGameUIManager>());
  }
  Tutorial& Tuto() { return *Rt().Find("Canvas/Tutorial")->Get<Tutorial>(); }
  // A text that does not exist counts as not shown.
  bool StepShown(std::size_t i) {
    SceneObject* text =
        Rt().Find("Canvas")->Find("Tutorial/TutoTexts/TutoText" + std::to_string(i));
    return text != nullptr && text->ActiveSelf();
  }
  // Taken from the level file by LoadTutorialLevel, so the loops follow the number of steps it
  // holds.
  std::size_t steps = 0;
};

TEST_F(TutorialLevelTest, StartsAfterTheOpeningStopsTheClockAndResumesItPastTheLastStep) {
  LoadTutorialLevel();
  ASSERT_NE(Rt().Find("Canvas")->Get<InGameUIManager>(), nullptr);
  EXPECT_TRUE(Ui().startTutoAfterLoading);
  Rt().StepSeconds(4.3);
  EXPECT_EQ(Tuto().TutoNow(), 1);
  EXPECT_TRUE(StepShown(0));
  EXPECT_FALSE(Ui().CountDownRunning());
  const int left = Controller().countDownNum;
  Rt().StepSeconds(3.0);
  EXPECT_EQ(Controller().countDownNum, left) << "the clock stands while a step shows";

  // The first step has typed itself out meanwhile: one press goes on. Every later step is still
  // typing when it comes: one press completes the text, the next goes on.
  for (std::size_t i = 0; i < steps; ++i) {
    ASSERT_TRUE(StepShown(i)) << i;
    if (i > 0) {
      ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-next"));
      Rt().Step();
      EXPECT_TRUE(StepShown(i)) << "completed, still shown: " << i;
      EXPECT_FALSE(Ui().CountDownRunning());
    }
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-next"));
    Rt().Step();
    EXPECT_FALSE(StepShown(i)) << i;
    // True for the last step alone: with three steps the clock is expected to be stopped after i =
    // 0 and 1 and running after i = 2.
    EXPECT_EQ(Ui().CountDownRunning(), i + 1 == steps) << i;
  }
  Rt().StepSeconds(1.0);
  EXPECT_LT(Controller().countDownNum, left) << "the clock runs on from where it stood";
  // If the clock stood at 600, this second must leave it between 589 and 599.
  EXPECT_GE(Controller().countDownNum, left - 11);
}

TEST_F(TutorialLevelTest, CloseLeavesTheClockStopped) {
  LoadTutorialLevel();
  Rt().StepSeconds(4.3);
  ASSERT_TRUE(StepShown(0));
  // The last step carries a close button; the first does not.
  EXPECT_FALSE(LevelInterfaceButtons::Usable(Rt(), "tuto-close"));
  // Stops one short, leaving the last step on screen: with three steps it presses next for i = 0
  // and 1.
  for (std::size_t i = 0; i + 1 < steps; ++i) {
    Rt().StepSeconds(4.0);  // typed out
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-next"));
    Rt().Step();
  }
  ASSERT_TRUE(StepShown(steps - 1));
  // Pressed one frame after the step came up, so closing needs no earlier press to finish the
  // text.
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-close"));
  Rt().StepSeconds(2.0);
  EXPECT_FALSE(StepShown(steps - 1));
  // Unlike next on the last step, close does not set the clock going again.
  EXPECT_FALSE(Ui().CountDownRunning());
  EXPECT_FALSE(Rt().Find("Canvas")->Find("Tutorial/TutoMask")->ActiveSelf());
}

TEST_F(TutorialLevelTest, BothStartSwitchesAdvanceTwoStepsAFrameApart) {
  LoadTutorialLevel(/*firstTutorialSwitch=*/true);
  // The base opening ends by raising the first step; the tutorial level's raises the second a
  // frame later.
  int frames = 0;
  // Steps single frames because the first step is on screen for just one; a longer wait would miss
  // it. The limit of 400 makes a step that never comes fail the test instead of hanging it.
  while (!StepShown(0) && frames < 400) {
    Rt().Step();
    ++frames;
  }
  ASSERT_TRUE(StepShown(0));
  EXPECT_EQ(Tuto().TutoNow(), 1);
  // The raised event moves on at once, although the first text has barely begun typing; a press of
  // next would have completed that text instead.
  Rt().Step();
  EXPECT_FALSE(StepShown(0));
  EXPECT_TRUE(StepShown(1));
  EXPECT_EQ(Tuto().TutoNow(), 2);
  EXPECT_FALSE(Ui().CountDownRunning());
}

// The steps that ask for something go on when it is done, and only then: a short walk is not
// yet a walk, the bomb panel opened goes on, a bomb chosen goes on once the panel is closed.
TEST_F(TutorialLevelTest, StepsThatAskForSomethingGoOnWhenItIsDone) {
  LoadTutorialLevel();
  Rt().StepSeconds(4.3);
  ASSERT_TRUE(StepShown(0));
  const TutorialTasks& tasks = *Rt().Find("Canvas/Tutorial")->Get<TutorialTasks>();
  ASSERT_EQ(tasks.TaskOnScreen(), TutorialTasks::Task::Walk);
  Transform& spy = Rt().Find("PlayerSpy")->GetTransform();
  const Vec2 from = spy.Position();
  spy.SetPosition(from + Vec2{TutorialTasks::kWalkDistance * 0.6f, 0.f});
  Rt().StepFrames(3);
  EXPECT_TRUE(StepShown(0)) << "not far enough yet";
  // Measured from the same start as the first move, so the spy ends just beyond the needed
  // distance.
  spy.SetPosition(from + Vec2{TutorialTasks::kWalkDistance + 0.1f, 0.f});
  Rt().StepFrames(2);
  EXPECT_FALSE(StepShown(0));
  ASSERT_TRUE(StepShown(1));
  EXPECT_EQ(tasks.TaskOnScreen(), TutorialTasks::Task::OpenBombs);
  EXPECT_FALSE(Ui().CountDownRunning()) << "the clock stands while the player acts";

  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "bombs"));
  Rt().StepSeconds(0.6);
  ASSERT_TRUE(StepShown(2));
  EXPECT_EQ(tasks.TaskOnScreen(), TutorialTasks::Task::ChooseBomb);
  ASSERT_TRUE(Ui().IsBombChoosingPanelOpened());
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "item0"));
  Rt().StepFrames(2);
  EXPECT_TRUE(StepShown(2)) << "chosen, but the panel is still open";
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "done"));
  Rt().StepSeconds(1.0);
  EXPECT_FALSE(Ui().IsBombChoosingPanelOpened());
  EXPECT_TRUE(StepShown(3));
  // Step 3 is on screen but not yet done, so it is missing from the list.
  EXPECT_EQ(tasks.StepsDone(), (std::vector<int>{0, 1, 2}));
}

// A step without the shade has a card behind its words, over the text it shows; the card goes
// with the last step.
TEST_F(TutorialLevelTest, AStepWithoutTheShadeHasACardBehindItsText) {
  LoadTutorialLevel();
  Rt().StepSeconds(4.3);
  ASSERT_TRUE(StepShown(0));
  SceneObject& texts = *Rt().Find("Canvas")->Find("Tutorial/TutoTexts");
  SceneObject* card = texts.Find("TutoTextCard");
  ASSERT_NE(card, nullptr);
  ASSERT_FALSE(Rt().Find("Canvas")->Find("Tutorial/TutoMask")->ActiveSelf());
  EXPECT_TRUE(card->ActiveSelf());
  const auto corners = [](SceneObject& o) { return o.Get<UIRect>()->WorldCorners(); };
  const auto cardAt = corners(*card);
  const auto textAt = corners(*texts.Find("TutoText0"));
  // Corners 0 and 2 are bottom-left and top-right, so half their sum is the centre: (100, 50) and
  // (500, 150) give (300, 100). The four checks below need that centre to lie strictly inside the
  // card.
  const Vec2 middle = (textAt[0] + textAt[2]) * 0.5f;
  EXPECT_LT(cardAt[0].x, middle.x);
  EXPECT_GT(cardAt[2].x, middle.x);
  EXPECT_LT(cardAt[0].y, middle.y);
  EXPECT_GT(cardAt[2].y, middle.y);
  EXPECT_GT(cardAt[2].y - cardAt[0].y, 40.f) << "at least a line of text high";

  for (std::size_t i = 0; i < steps; ++i) {
    // Long enough for the text to finish typing, so one press leaves the step.
    Rt().StepSeconds(4.0);
    if (i + 1 == steps) {
      ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-close"));
    } else {
      ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-next"));
    }
    Rt().Step();
  }
  Rt().StepFrames(2);
  EXPECT_FALSE(card->ActiveSelf());
}

}  // namespace
