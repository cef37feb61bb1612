/*
 * Follows the three potions and the poison cloud from the button or call to their effect on the
 * countdown, the crowd, the buildings and the camera. The counts come from the tools file, so a
 * potion test saves them first, then builds the level, steps it and calls UsePotion. The potion is
 * spent at the press, but its effect comes a second later, which is why scripts for the effect's
 * draws are queued between the two.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/level/InLevelControllerFixture.h"
#include "level/SaveSystem.h"

namespace level_test {
namespace {

using SaveLoadSystem::SaveSystem;

class ToolsTest : public LevelTest {
 protected:
  // Chooses a potion button (0 healing, 1 time, 2 earthquake) and presses the plant button, with
  // the countdown held still so that the time potion's effect reads exactly.
  void UsePotion(int toolButton) {
    if (toolButton == 0) controller->Tool0Clicked();
    if (toolButton == 1) controller->Tool1Clicked();
    if (toolButton == 2) controller->Tool2Clicked();
    controller->PauseCountDown();
    // Cleared between choosing and planting, so that the log holds only what the plant button and
    // the later effect cause.
    log->Clear();
    ui->PlaceBomb();
  }

  // Reads the counts back from disk, in the order healing, time, earthquake. A file without counts
  // gives an empty list, which fails the comparison instead of throwing; a damaged file still
  // throws.
  [[nodiscard]] static std::vector<std::int32_t> Counts() {
    return SaveSystem::LoadTool().value_or(std::vector<std::int32_t>{});
  }

  // Constructed before the test body runs, so the first save already lands in this folder instead
  // of a real one.
  TempDataFolder folder_;
};

TEST_F(ToolsTest, TimePotionSpendsOneAndAddsTwentySecondsAfterItsDeployTime) {
  SaveSystem::SaveTools(std::vector<std::int32_t>{0, 2, 1});
  Build();
  rt->Step();
  UsePotion(1);
  const int before = controller->countDownNum;

  EXPECT_EQ(Counts(), (std::vector<std::int32_t>{0, 1, 1})) << "spent before the wait";
  EXPECT_EQ(log->Lines(), (std::vector<std::string>{"tools-changed", "throw 8 PlayerSpy"}));
  EXPECT_TRUE(cash->IsPlaying()) << "the free purchase still rings";
  rt->StepSeconds(0.95);
  EXPECT_EQ(controller->countDownNum, before);
  rt->StepSeconds(0.1);
  // The countdown is kept in tenths of a second, so 200 is twenty seconds.
  EXPECT_EQ(controller->countDownNum, before + 200);
  EXPECT_EQ(log->Count("planting 1"), 1);
}

TEST_F(ToolsTest, PotionWithNoneLeftOrAnUnreadableFileChangesNothing) {
  SaveSystem::SaveTools(std::vector<std::int32_t>{0, 2, 1});
  Build();
  rt->Step();
  UsePotion(0);  // healing: none left
  rt->StepSeconds(3.0);
  EXPECT_EQ(Counts(), (std::vector<std::int32_t>{0, 2, 1}));
  EXPECT_TRUE(log->Lines().empty());
  EXPECT_FALSE(healingSmoke->ActiveSelf());

  TempDataFolder::WriteText(folder_.File("TT"), "not a save");
  // A problem is reported once and then remembered, so earlier reports are forgotten to let this
  // one be heard.
  SaveSystem::ForgetProblems();
  std::vector<std::string> told;
  SaveSystem::OnSaveProblem.Subscribe(this, [&told](const std::string& m) { told.push_back(m); });
  UsePotion(1);
  rt->StepSeconds(2.0);
  UsePotion(1);
  rt->StepSeconds(2.0);
  // The handler refers to the local list told, so it has to go before an assertion below can leave
  // the test.
  SaveSystem::OnSaveProblem.Unsubscribe(this);
  // Nothing spent, thrown or planted (the alert level may decay meanwhile).
  EXPECT_EQ(log->Count("tools-changed"), 0) << testing::PrintToString(log->Lines());
  EXPECT_EQ(log->Count("throw 8 PlayerSpy"), 0);
  EXPECT_EQ(log->Count("planting 1"), 0);
  EXPECT_EQ(TempDataFolder::ReadBytes(folder_.File("TT")).size(), 10u) << "left as it was";
  // Not silent: said once for two presses, with the file kept for a look.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(folder_.File("TT")), std::string::npos) << told[0];
  EXPECT_EQ(SaveSystem::LastProblem(), told[0]);
  EXPECT_EQ(TempDataFolder::ReadBytes(folder_.File("TT.damaged")).size(), 10u);
}

// Sums that grow during play stop at the edge of 32 bits instead of wrapping (a wrapped
// countdown ends the level at once as a loss; a wrapped balance turns negative).
TEST_F(ToolsTest, TimePotionAndRewardsStopAtTheEdgeOf32Bits) {
  // Both sums would pass 2147483647: 300,000,000 seconds are 3,000,000,000 tenths, and a balance
  // 10 below the limit gets a reward of 2,000,000,000. The countdown is already capped by Build,
  // and the potion's 200 must not push it over.
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  level.countdownTime = 300'000'000;  // beyond what any file may set: tenths would wrap
  level.wantedReward = 2'000'000'000;
  SaveSystem::SaveTools(std::vector<std::int32_t>{0, 1, 0});
  Build();
  EXPECT_EQ(controller->countDownNum, kMost);
  rt->Step();
  UsePotion(1);
  rt->StepSeconds(1.05);
  EXPECT_EQ(controller->countDownNum, kMost);

  controller->money = kMost - 10;
  controller->OnTargetDeathGiveReward();
  EXPECT_EQ(controller->money, kMost);
}

TEST_F(ToolsTest, HealingReachesMembersWithinSixUnitsOfTheSpy) {
  SaveSystem::SaveTools(std::vector<std::int32_t>{1, 0, 0});
  Build();
  rt->Step();
  const Vec2 at = spy->GetTransform().Position();
  auto& near = AddMember<RecordingCivilian>(at + Vec2{5.5f, 0.f}, "Near");
  auto& police = AddMember<RecordingPolice>(at + Vec2{0.f, -4.f}, "Police");
  auto& far = AddMember<RecordingCivilian>(at + Vec2{0.f, 6.5f}, "Far");
  rt->Step();

  UsePotion(0);
  EXPECT_EQ(Counts(), (std::vector<std::int32_t>{0, 0, 0}));
  rt->StepSeconds(1.05);
  // "Near" at 5.5 units and "Police" at 4 are within the six units, "Far" at 6.5 is not. The flash
  // shows the same range: it sits on the spy with size 6.
  EXPECT_EQ(near.heals, (std::vector<std::pair<int, int>>{{50, 2}}));
  EXPECT_EQ(police.heals, (std::vector<std::pair<int, int>>{{50, 2}}));
  EXPECT_TRUE(far.heals.empty());
  EXPECT_TRUE(healingSmoke->ActiveSelf());
  SceneObject* flash = rt->Find("RangeFlash");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->GetTransform().Position(), at);
  EXPECT_FLOAT_EQ(flash->Get<ParticleEffect>()->startSize.min, 6.f);

  // About two seconds after the press the flash is gone but the smoke remains; a second later the
  // smoke is gone too.
  rt->StepSeconds(1.0);
  EXPECT_EQ(rt->Find("RangeFlash"), nullptr) << "the flash lasts one second";
  EXPECT_TRUE(healingSmoke->ActiveSelf());
  rt->StepSeconds(1.0);
  EXPECT_FALSE(healingSmoke->ActiveSelf());
}

TEST_F(ToolsTest, EarthquakeHitsEveryBuildingAndAboutHalfTheCrowd) {
  SaveSystem::SaveTools(std::vector<std::int32_t>{0, 0, 1});
  Build();
  rt->Step();
  QuietBackground();
  auto& spared = AddMember<RecordingCivilian>({3.f, 3.f}, "Spared");
  auto& hit = AddMember<RecordingPTU>({30.f, 3.f}, "Hit");
  // Destroyed before the quake, so it must take no value from the script; otherwise the draws of
  // the living would shift.
  SceneObject& gone = AddMember<RecordingCivilian>({5.f, 3.f}, "Gone").Object();
  rt->Destroy(gone);
  buildings[2]->Get<BuildingHealth>()->isDead = true;  // ruins shake too
  camera->GetTransform().SetLocalPosition({0.4f, -0.2f});
  rt->Step();

  UsePotion(2);
  EXPECT_EQ(Counts(), (std::vector<std::int32_t>{0, 0, 0}));
  // Three buildings, then per living member: chance (0 hits) and damage.
  Script({300, 699, 450, 1, 0, 124});
  // Buildings start at 1000, so the draws leave 700, 301 and 550. "Spared" draws 1 and takes no
  // damage value; "Hit" draws 0 and then 124.
  rt->StepSeconds(1.05);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  EXPECT_EQ(buildings[0]->Get<BuildingHealth>()->hpNow, 700);
  EXPECT_EQ(buildings[1]->Get<BuildingHealth>()->hpNow, 301);
  EXPECT_EQ(buildings[2]->Get<BuildingHealth>()->hpNow, 550);
  EXPECT_TRUE(spared.hurts.empty());
  EXPECT_EQ(hit.hurts, (std::vector<std::pair<int, int>>{{124, 2}}));

  rt->StepSeconds(0.5);
  EXPECT_NE(camera->GetTransform().LocalPosition(), (Vec2{0.f, 0.f})) << "shaking";
  rt->StepSeconds(1.6);
  EXPECT_EQ(camera->GetTransform().LocalPosition(), (Vec2{0.f, 0.f}));
  EXPECT_FLOAT_EQ(camera->GetTransform().Z(), -10.f);
}

// The cloud has no range: "B" is 50 units from the origin and is hurt as well. A damage of 0 is
// still delivered as a hit. The smoke outlasts the hit, ending between 2.95 and 3.05 seconds.
TEST_F(ToolsTest, PoisonCloudHurtsEveryoneOnceAfterASecond) {
  Build();
  rt->Step();
  QuietBackground();
  auto& a = AddMember<RecordingCivilian>({3.f, 3.f}, "A");
  auto& b = AddMember<RecordingPolice>({40.f, -30.f}, "B");
  rt->Step();

  controller->StartToxic();
  EXPECT_TRUE(toxicSmoke->ActiveSelf());
  Script({0, 49});
  rt->StepSeconds(0.95);
  EXPECT_TRUE(a.hurts.empty());
  rt->StepSeconds(0.1);
  EXPECT_EQ(a.hurts, (std::vector<std::pair<int, int>>{{0, 4}}));
  EXPECT_EQ(b.hurts, (std::vector<std::pair<int, int>>{{49, 4}}));
  rt->StepSeconds(1.9);
  EXPECT_TRUE(toxicSmoke->ActiveSelf());
  rt->StepSeconds(0.1);
  EXPECT_FALSE(toxicSmoke->ActiveSelf());
  EXPECT_EQ(a.hurts.size(), 1u);
}

}  // namespace
}  // namespace level_test
