#include <gtest/gtest.h>

#include "core/Random.h"
#include "core/SceneObject.h"
#include "crowds/TargetCrowd.h"
#include "game/support/LevelSceneFixture.h"
#include "render/SpriteRenderer.h"
#include "ui/DissolveEffect.h"
#include "ui/Image.h"
#include "ui/InGameUIManager.h"
#include "ui/TextLabel.h"

namespace {

// The wanted poster of the first level, with an empty street so that only the test renews it.
class TargetPhotoTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    LevelFile level = Shipped("levels/level1.json");
    level.levelData.crowdsNumber = 0;
    level.levelData.policeNumber = 0;
    level.levelData.equippedNumber = 0;
    Load(level);
    // The test raises the target's events itself: the target leaves before its first renewal.
    for (TargetCrowd* target : Rt().FindObjectsOfType<TargetCrowd>())
      Rt().Destroy(target->Object());
    StartPlay();
    ui = Rt().Find("Canvas")->Get<InGameUIManager>();
    ui->watchCountDown.Get()->SetText("0:09");
  }
  [[nodiscard]] std::string Watch() const { return ui->watchCountDown.Get()->Text(); }
  [[nodiscard]] DissolveEffect& Photo() const { return *ui->targetCrowdPicture.Get(); }

  InGameUIManager* ui = nullptr;
};

TEST_F(TargetPhotoTest, TheWatchCountsDownToTheRenewalAndThenDecodes) {
  TargetCrowd::OnWatchCountDownRefresh.Raise(3);
  Rt().StepSeconds(0.9);
  EXPECT_EQ(Watch(), "0:09") << "the old text for the first second";
  Rt().StepSeconds(0.2);
  EXPECT_EQ(Watch(), "0:02");
  Rt().StepSeconds(1.0);
  EXPECT_EQ(Watch(), "0:01");
  Rt().StepSeconds(1.0);
  EXPECT_EQ(Watch(), "<size=20>Decoding...</size>");

  // The renewal: the old picture dissolves for half a second, the new one spins and shrinks in.
  Random::ScriptInts({120});
  TargetCrowd::OnRefreshTargetPhoto.Raise();
  Rt().StepSeconds(0.25);
  EXPECT_GT(Photo().Amount(), 0.1f);
  Rt().StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Photo().Amount(), 0.f);
  Transform& t = Photo().GetTransform();
  EXPECT_GT(t.LocalScale().x, 1.2f);
  Rt().StepSeconds(0.4);
  EXPECT_NEAR(t.LocalScale().x, 1.f, 1e-3f);
  EXPECT_NEAR(t.LocalRotation(), 0.f, 1e-3f);

  // The next countdown starts over; a countdown of nothing decodes at once.
  TargetCrowd::OnWatchCountDownRefresh.Raise(12);
  Rt().StepSeconds(1.05);
  EXPECT_EQ(Watch(), "0:11");
  TargetCrowd::OnWatchCountDownRefresh.Raise(0);
  EXPECT_EQ(Watch(), "<size=20>Decoding...</size>");
}

TEST_F(TargetPhotoTest, DeathMarksThePosterStopsTheWatchAndIgnoresLaterRenewals) {
  TargetCrowd::OnWatchCountDownRefresh.Raise(5);
  Rt().StepSeconds(1.05);
  ASSERT_EQ(Watch(), "0:04");
  TargetCrowd::OnTargetDeath.Raise();
  EXPECT_EQ(Watch(), "DEAD");
  EXPECT_TRUE(ui->eliminatedPic.Get()->ActiveSelf());
  EXPECT_FALSE(ui->targetIcon.Get()->ActiveSelf());
  EXPECT_TRUE(ui->IsTargetDead());
  Rt().StepSeconds(5.0);
  EXPECT_EQ(Watch(), "DEAD") << "the watch stopped";
  TargetCrowd::OnRefreshTargetPhoto.Raise();
  Rt().StepSeconds(0.2);
  EXPECT_FLOAT_EQ(Photo().Amount(), 0.f) << "a dead target's photo is not renewed";
}

// The photo always shows who is wanted: taken while the target is indoors (its look switched off
// by the building), it carries the target's own look; taken outdoors, the camera's picture alone.
class WantedPhotoTest : public LevelSceneTest {};

TEST_F(WantedPhotoTest, ShowsThePersonAlsoWhenTakenIndoors) {
  LevelFile level = Shipped("levels/level1.json");
  level.levelData.crowdsNumber = 0;
  Load(level);
  TargetCrowd* target = Rt().FindObjectOfType<TargetCrowd>();
  ASSERT_NE(target, nullptr);
  InGameUIManager& ui = *Rt().Find("Canvas")->Get<InGameUIManager>();
  SceneObject& face = *ui.targetCrowdPicture.Get()->Object().Find("Face");
  SpriteRenderer& look = *target->Object().GetInChildren<SpriteRenderer>();
  for (bool indoors : {true, false, true}) {
    SCOPED_TRACE(indoors);
    look.SetEnabled(!indoors);
    TargetCrowd::OnRefreshTargetPhoto.Raise();
    Rt().StepSeconds(0.6);
    EXPECT_EQ(face.ActiveSelf(), indoors);
    if (indoors) {
      EXPECT_EQ(face.Get<Image>()->sprite, target->currentSkinSprite);
    }
  }
}

}  // namespace
