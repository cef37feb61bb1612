/*
 * Runs the story, the text typer and the loading scene in steps of game time and checks what is
 * shown and saved after each stretch. The story tests enter from the menu and go on through the
 * loading scene to Level1, by waiting, tapping or pressing keys. The typer and loading tests build
 * small scenes in a runtime of their own, where the test sets the text, the interval and the load
 * progress. LoadLevelManager's target carries the chosen level between scenes, so it has to be set
 * before the loading scene starts its load.
 */
#include <string>

#include "audio/SoundPlayer.h"
#include "core/Scene.h"
#include "frontend/LoadScene.h"
#include "frontend/StoryScript.h"
#include "game/frontend/FrontEndFixture.h"
#include "ui/Image.h"
#include "ui/TextType.h"
#include "ui/UIFactory.h"

namespace {

class StoryTest : public FrontEndTest {
 protected:
  // The story as a new player reaches it: from the menu, which made the music player.
  void OpenStory() {
    Launch();
    Press("Canvas/MainMenuPanel/StartButton");
    ASSERT_TRUE(RunUntilScene("Story"));
    storyStart = Rt().GameTimeExact();
  }
  double storyStart = 0.0;
};

TEST_F(StoryTest, EndsByItselfSixtyFourSecondsAfterItsFirstFrame) {
  OpenStory();
  Rt().Step();  // the story's first frame
  const double first = Rt().GameTimeExact();
  SceneObject* music = Rt().Find("/BackgroundMusic");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Get<SoundPlayer>()->clip.Name(), "sounds/music_story");
  EXPECT_TRUE(music->Get<SoundPlayer>()->IsPlaying());
  // Just short of the end: the story must still be active and LL unwritten. The wait of 0.2 below
  // then spans the change expected at 64.0.
  Rt().StepSeconds(63.9);
  EXPECT_EQ(Rt().ActiveSceneName(), "Story");
  EXPECT_FALSE(Exists("LL"));
  EXPECT_NE(Rt().Find("Canvas/Story4"), nullptr);
  EXPECT_NE(Rt().Find("Canvas/Story4c"), nullptr);
  ASSERT_TRUE(RunUntilScene("LoadingScene", 0.2));
  EXPECT_NEAR(Rt().GameTimeExact() - first, 64.0, 0.05);
  EXPECT_EQ(Bytes("LL"), IntegerFile(1));
  EXPECT_EQ(LoadLevelManager::targetLevel(), StoryScript::kFirstLevel);
  // The pointer found during the story is read again here, after the scene change, so the music
  // object has to outlive the story scene.
  EXPECT_EQ(music->Get<SoundPlayer>()->clip.Name(), "sounds/music_menu");
  EXPECT_FALSE(music->Get<SoundPlayer>()->IsPlaying()) << "paused, not started again here";
  ASSERT_TRUE(RunUntilScene("Level1"));
}

TEST_F(StoryTest, SkipButtonComesWithTheSecondTapAndEndsTheStoryAtAnyStep) {
  // Near the start, in the middle, and one second before the story would end by itself at 64.
  for (double at : {0.5, 20.0, 63.0}) {
    SCOPED_TRACE("skipped after " + std::to_string(at) + " s");
    // Each round must begin as a new player; an LL file left by the round before could satisfy the
    // check below without the skip having written it.
    SaveSystem::DeleteAll();
    OpenStory();
    Seconds(at);
    Tap();
    EXPECT_EQ(Rt().Find("Canvas/SkipButton"), nullptr) << "one tap shows nothing";
    Tap();
    ASSERT_NE(Rt().Find("Canvas/SkipButton"), nullptr);
    Press("Canvas/SkipButton");
    // Checked before the scene runs on, so the save has to happen with the press itself.
    EXPECT_EQ(Bytes("LL"), IntegerFile(1));
    ASSERT_TRUE(RunUntilScene("Level1"));
    EXPECT_EQ(SaveSystem::LoadLevel(), 1);
  }
}

TEST_F(StoryTest, KeyboardSkipsFromTheThirdPress) {
  OpenStory();
  PressKey(Key::Confirm);
  PressKey(Key::Confirm);
  // Two presses do what two taps do, bringing up the button and leaving the story running; the
  // third one acts as the skip.
  EXPECT_NE(Rt().Find("Canvas/SkipButton"), nullptr);
  EXPECT_EQ(Rt().ActiveSceneName(), "Story");
  PressKey(Key::Confirm);
  ASSERT_TRUE(RunUntilScene("Level1"))
      << Rt().ActiveSceneName() << " " << LoadLevelManager::targetLevel() << " "
      << SaveSystem::LoadLevel();
}

// A label typed by TextType, in a scene of its own.
class TextTypeTest : public FrontEndTest {
 protected:
  // Replaces the runtime, so a reference or label from an earlier call is dead afterwards. The
  // interval is set before the first step, so typing starts with it.
  TextType& Type(const std::string& text, float interval) {
    runtime_ = std::make_unique<Runtime>();
    SceneObject& canvas = ui::CreateCanvas(*runtime_);
    label_ = &ui::CreateText(canvas, "Label", text, {}, {800.f, 200.f});
    TextType& typer = label_->Object().Add<TextType>();
    typer.m_characterInterval = interval;
    return typer;
  }
  // A frame of `seconds` (0: as good as none, the label's first frame).
  void Frame(double seconds) { runtime_->Step(seconds > 0.0 ? seconds : 1e-6); }
  [[nodiscard]] const std::string& Shown() const { return label_->Text(); }

  std::unique_ptr<Runtime> runtime_;
  TextLabel* label_ = nullptr;
};

TEST_F(TextTypeTest, ColouredWordTypesBareAndTakesItsColourWhenComplete) {
  TextType& typer = Type("<color=red>Go</color>", 0.1f);
  Frame(0.0);  // first frame: the label is emptied
  EXPECT_EQ(Shown(), "");
  // Just over one interval of 0.1 s gives one character. The next frame brings the total to about
  // 0.2 s, which completes the two bare letters of "Go".
  Frame(0.101);
  EXPECT_EQ(Shown(), "G");
  EXPECT_FALSE(typer.isDone);
  Frame(0.1);
  EXPECT_EQ(Shown(), "<color=red>Go</color>") << "complete: the authored text, in the same frame";
  EXPECT_TRUE(typer.isDone);
  Frame(1.0);
  EXPECT_EQ(Shown(), "<color=red>Go</color>");
}

TEST_F(TextTypeTest, SeveralCharactersInOneLongFrameAndWholeChineseCharacters) {
  Type("你好，世界", 0.05f);
  Frame(0.0);
  // 0.16 / 0.05 gives three whole intervals and so three characters. In UTF-8 these take nine
  // bytes; counting bytes instead would show the first character alone.
  Frame(0.16);  // three intervals have passed
  EXPECT_EQ(Shown(), "你好，");
}

TEST_F(TextTypeTest, EmptyTextIsCompleteOnTheFirstFrame) {
  TextType& typer = Type("", 0.1f);
  Frame(0.0);
  EXPECT_TRUE(typer.isDone);
  EXPECT_EQ(Shown(), "");
}

TEST_F(TextTypeTest, StrayAngleBracketsCountAsMarkup) {
  struct Case {
    const char* text;
    const char* bare;
  };
  // A tag runs from an opening sign to the next closing sign on the same line. In "a < b and c >
  // d" the span "< b and c >" goes and the spaces on both sides stay. In "<<i>>" the first closing
  // sign ends the match, so the second one is left over. Tags need no partner: the lone "<b>" is
  // dropped too.
  const Case cases[] = {
      {"a < b and c > d", "a  d"},     {"3 < 4", "3 < 4"},  // no closing sign: kept
      {"x <\ny> z", "x <\ny> z"},                           // not across a line break
      {"<b><size=40>Hi</size>", "Hi"}, {"<<i>>", ">"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextType::StripMarkup(c.text), c.bare) << c.text;

  TextType& typer = Type("a < b > c", 0.01f);
  Frame(0.0);
  // The bare text is "a  c", with two spaces. 0.025 / 0.01 gives two whole intervals, hence the
  // letter and the first space.
  Frame(0.025);
  EXPECT_EQ(Shown(), "a ");
  Frame(1.0);
  EXPECT_TRUE(typer.isDone);
  EXPECT_EQ(Shown(), "a < b > c") << "complete: the authored text";
}

TEST_F(TextTypeTest, CompleteParagraphShowsEverythingAndTypingDoesNotResume) {
  TextType& typer = Type("Plant the <color=orange>bomb</color> now", 0.1f);
  Frame(0.0);
  Frame(0.35);
  EXPECT_EQ(Shown(), "Pla");
  typer.CompleteParagraph();
  EXPECT_TRUE(typer.isDone);
  EXPECT_EQ(Shown(), "Plant the <color=orange>bomb</color> now");
  // Two more intervals pass; if typing went on, a shorter, bare prefix would replace the full
  // text.
  Frame(0.2);
  EXPECT_EQ(Shown(), "Plant the <color=orange>bomb</color> now");
}

// The loading scene between two scenes of a test's own: the target prepares as told.
class LoadingSceneTest : public FrontEndTest {
 protected:
  void Build() {
    runtime_ = std::make_unique<Runtime>();
    runtime_->Scenes().Add({"Menu", [](Runtime& rt) { rt.CreateObject("MenuMarker"); }, {}});
    runtime_->Scenes().Add({"Story", [](Runtime&) {}, {}});
    runtime_->Scenes().Add(
        {"LoadingScene",
         [](Runtime& rt) {
           SceneObject& canvas = ui::CreateCanvas(rt);
           SceneObject& panel = ui::CreateRect(canvas, "Panel");
           SceneObject& frame = ui::CreateRect(panel, "Bombimage");
           ui::CreateImage(frame, "Image", "", {}, {10.f, 10.f}).type = ImageType::Filled;
           canvas.Add<LoadScene>();
         },
         {}});
    // The last field yields a function that reads `prepared` at the time of the call, so a test
    // moves the load on by assigning the member between steps.
    runtime_->Scenes().Add(
        {"Level", [](Runtime& rt) { rt.CreateObject("LevelMarker"); },
         [this] { return std::function<float()>([this] { return prepared; }); }});
  }
  // Returns -1 when the image is not there, which cannot be mistaken for an empty fill of 0.
  [[nodiscard]] float Fill() {
    SceneObject* image = runtime_->Find(LoadScene::kBombImagePath);
    return image != nullptr ? image->Get<Image>()->FillAmount() : -1.f;
  }

  std::unique_ptr<Runtime> runtime_;
  float prepared = 0.f;
};

TEST_F(LoadingSceneTest, BombFillsWithTheProgressAndTheSceneComesWhenReady) {
  Build();
  // Targets count the scenes from 0 in the order Build adds them: Menu 0, Story 1, LoadingScene 2,
  // Level 3.
  LoadLevelManager::SetTargetLevel(3);
  runtime_->LoadScene("LoadingScene");
  runtime_->Step();      // built
  runtime_->Step();      // first frame: the load starts
  // Preparation is scaled so that 1 becomes progress 0.9: 2/3 * 0.9 = 0.6. The scene must not
  // change yet.
  prepared = 2.f / 3.f;  // progress 0.6
  runtime_->Step();
  runtime_->Step();
  EXPECT_NEAR(Fill(), 0.3f, 1e-5f);
  EXPECT_EQ(runtime_->ActiveSceneName(), "LoadingScene");
  prepared = 1.f;  // progress 0.9: ready
  runtime_->Step();
  runtime_->Step();
  EXPECT_EQ(runtime_->ActiveSceneName(), "Level");
  EXPECT_NE(runtime_->Find("LevelMarker"), nullptr);
  EXPECT_EQ(LoadLevelManager::targetLevel(), 3) << "kept after the load";
}

TEST_F(LoadingSceneTest, NoTargetOrAMissingOneLoadsTheMenu) {
  // One target below the first scene and one beyond the last of the four; both fall back to the
  // menu.
  for (int target : {-1, 99}) {
    SCOPED_TRACE(target);
    Build();
    LoadLevelManager::SetTargetLevel(target);
    runtime_->LoadScene("LoadingScene");
    for (int i = 0; i < 4; ++i) runtime_->Step();
    EXPECT_EQ(runtime_->ActiveSceneName(), "Menu");
  }
}

TEST_F(LoadingSceneTest, ShippedLevelIsReadInTheBackgroundAndBuiltFromIt) {
  Launch(0);
  LoadLevelManager::SetTargetLevel(3);
  Rt().LoadScene("LoadingScene");
  ASSERT_TRUE(RunUntilScene("Level1", 10.0));
  Rt().Step();
  EXPECT_NE(Rt().Find("MainController"), nullptr);
  EXPECT_NE(Rt().Find("PlayerSpy"), nullptr);
}

}  // namespace
