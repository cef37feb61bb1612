#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/SceneObject.h"
#include "crowds/TargetCrowd.h"
#include "game/support/LevelSceneFixture.h"
#include "structures/BuildingHealth.h"
#include "ui/LocalizationStore.h"
#include "ui/RichText.h"
#include "ui/TextLabel.h"

namespace {

// Every word the level's interface shows, in Chinese: the counters, buttons, bomb panel, mission
// book and poster, tutorial, information panel, the target's death, read off the labels
// themselves (hidden ones too), so a text written into the code in English is caught.
class InterfaceLanguageTest : public LevelSceneTest {
 protected:
  void TearDown() override {
    LevelSceneTest::TearDown();
    LocalizationStore::Instance().SetCurrentLanguage("English");
  }
  // The labels under `root` whose text holds a word of two or more Latin letters.
  static std::string EnglishWords(SceneObject& root) {
    static const std::regex word("[A-Za-z]{2,}");
    std::string found;
    for (TextLabel* label : root.GetAllInChildren<TextLabel>(true)) {
      const std::string text = RichText::Strip(label->Text());
      if (std::regex_search(text, word)) found += "\n  " + label->Object().Name() + ": " + text;
    }
    return found;
  }
};

TEST_F(InterfaceLanguageTest, TheLevelsInterfaceInChineseHasNoEnglishWord) {
  ASSERT_TRUE(LocalizationStore::Instance().SetCurrentLanguage("Chinese"));
  const LevelFile level = Shipped("levels/level1.json");
  Load(level);
  StartPlay();
  // The information panel open beside the first building, and the wanted man dead.
  const LevelBuilding& b = level.buildings[0];
  Rt().Find("PlayerSpy")
      ->GetTransform()
      .SetPosition(b.position - Vec2{0.f, b.size.y * 0.5f + 0.4f});
  Rt().StepFrames(3);
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "information"));
  Rt().StepSeconds(0.5);
  ASSERT_NE(Rt().Find(b.name)->Get<BuildingHealth>()->structureInfoPanelInstance.Get(), nullptr);
  TargetCrowd::OnTargetDeath.Raise();
  Rt().StepFrames(2);
  EXPECT_EQ(EnglishWords(*Rt().Find("Canvas")), "");

  // Back in English, the same labels read English again (they follow the language).
  ASSERT_TRUE(LocalizationStore::Instance().SetCurrentLanguage("English"));
  Rt().StepFrames(2);
  SceneObject& canvas = *Rt().Find("Canvas");
  EXPECT_EQ(canvas.Find("DeployingBombs/Wanted/Watch")->Get<TextLabel>()->Text(), "DEAD");
  EXPECT_EQ(canvas.Find("DeployingBombs/Wanted/Title")->Get<TextLabel>()->Text(), "WANTED");
}

}  // namespace
