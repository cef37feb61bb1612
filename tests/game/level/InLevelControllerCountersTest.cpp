/*
 * Tests the controller's running counters and the small objects it makes for the crowd. Each test
 * builds a scene and steps one frame so that the first announcements are out, then changes the
 * controller's fields or calls it directly and checks the result. Counters are compared as exact
 * lines of the event log, which is cleared before a change to keep earlier lines out. Speech
 * bubbles, HP bars and the camera rig are read from the scene itself.
 */
#include <gtest/gtest.h>

#include "game/level/InLevelControllerFixture.h"

namespace level_test {
namespace {

class CountersTest : public LevelTest {};

TEST_F(CountersTest, FirstFrameAnnouncesEveryCounterOnceThenOnlyChanges) {
  // Build hands this sheet to the controller, so the values are set before it. Population 5 is 2
  // civilians, 1 police, 1 equipped and the wanted target, who also makes the civilian count 3.
  level.crowdsNumber = 2;
  level.policeNumber = 1;
  level.equippedNumber = 1;
  level.defaultMoney = 1500;
  Build(DefaultBuildings(), UseRecordingCrowd);

  rt->Step();
  EXPECT_EQ(log->Lines(),
            (std::vector<std::string>{"balance $1,500", "start 1,1", "population 5", "killed 0",
                                      "countdown 600", "civilians 3", "ptu 1", "police 1"}));

  // Play begins (the interface's start sequence hands over by starting the countdown); one tenth
  // later it shows 599.
  controller->UnpauseCountDown();
  log->Clear();
  // 0.15 s holds one tenth-second tick and not two, so 600 becomes 599.
  rt->StepSeconds(0.15);
  EXPECT_EQ(log->Lines(), (std::vector<std::string>{"countdown 599"}));

  log->Clear();
  controller->killedNumber = 1;
  controller->money = 1500;  // unchanged: not announced again
  controller->OnMoneyChange();
  controller->money = 40;
  controller->OnMoneyChange();
  rt->Step();
  EXPECT_EQ(log->Count("balance $40"), 1);
  EXPECT_EQ(log->Count("killed 1"), 1);
  // A single balance line proves that the first OnMoneyChange, with 1500 as before, stayed silent.
  EXPECT_EQ(log->Starting("balance").size(), 1u);
  EXPECT_TRUE(log->Starting("population").empty());
}

TEST_F(CountersTest, BalanceGroupsThousands) {
  Build();
  rt->Step();
  // Each amount differs from the one before, starting from the fixture's 1000, because an
  // unchanged balance would log nothing.
  const std::vector<std::pair<int, std::string>> cases = {{0, "$0"},
                                                          {7, "$7"},
                                                          {999, "$999"},
                                                          {1000, "$1,000"},
                                                          {1500, "$1,500"},
                                                          {123456, "$123,456"},
                                                          {1234567, "$1,234,567"}};
  for (const auto& [money, text] : cases) {
    log->Clear();
    controller->money = money;
    controller->OnMoneyChange();
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"balance " + text})) << money;
  }
}

TEST_F(CountersTest, PopulationCountsOnlyMembersThatStillExist) {
  Build();
  rt->Step();
  AddMember<RecordingCivilian>({3.f, 3.f});
  SceneObject& leaving = AddMember<RecordingCivilian>({4.f, 3.f}).Object();
  rt->Step();
  EXPECT_EQ(log->Starting("population").back(), "population 2");

  rt->Destroy(leaving);
  rt->Step();  // destruction completes at the end of this frame
  // The count made in the frame of the destruction may still include the member, so a second frame
  // is needed to see it drop.
  rt->Step();
  EXPECT_EQ(log->Starting("population").back(), "population 1");
  EXPECT_EQ(controller->crowds.size(), 1u);

  // A handle to an object that was gone before the list was last cleared still goes.
  SceneObject& gone = rt->CreateObject("Gone");
  // Taken while the object lives. Two frames after Destroy it is stale, so one step is enough to
  // drop it from the list.
  const Ref<SceneObject> goneRef = gone.Handle();
  rt->Destroy(gone);
  rt->StepFrames(2);
  controller->crowds.push_back(goneRef);
  rt->Step();
  EXPECT_EQ(controller->crowds.size(), 1u);
  EXPECT_EQ(log->Starting("population").back(), "population 1");
}

TEST_F(CountersTest, OnlyAWalkOutRaisesAValueTag) {
  Build();
  rt->Step();
  InLevelController& c = *controller;
  struct Case {
    std::function<void(bool)> deduct;
    // A reference, so the lambda's change to the controller is seen here and a const Case can
    // still be assigned through it.
    std::int32_t& count;
    int kind;
  };
  const std::vector<Case> cases = {
      {[&c](bool d) { c.DeductCivilianNumber(d); }, c.currentCivilianCount, 0},
      {[&c](bool d) { c.DeductPoliceNumber(d); }, c.currentPoliceCount, 3},
      {[&c](bool d) { c.DeductPTUNumber(d); }, c.currentPTUCount, 4},
  };
  for (const Case& k : cases) {
    k.count = 5;
    log->Clear();
    // No frame runs in between, so whatever is logged comes from the call itself: 5 to 4 in
    // silence, then 4 to 3 with a tag.
    k.deduct(true);
    EXPECT_EQ(k.count, 4);
    EXPECT_TRUE(log->Lines().empty()) << "a death is announced by the killed count";
    k.deduct(false);
    EXPECT_EQ(k.count, 3);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"tag -1," + std::to_string(k.kind)}));
  }
}

TEST_F(CountersTest, ANewBubbleReplacesTheMembersOldOneAndStaysListed) {
  Build();
  rt->Step();
  SceneObject& member = AddMember<RecordingCivilian>({3.f, 3.f}).Object();
  SceneObject& other = AddMember<RecordingCivilian>({6.f, 3.f}).Object();

  controller->SpeechBubbleInstantiator(&member, 1);
  const Ref<IndividualSpeechBubbleController> first =
      controller->currentSpeechBubbles[member.InstanceId()];
  ASSERT_TRUE(first.Alive());
  EXPECT_EQ(first->layerPriority, -1);

  controller->SpeechBubbleInstantiator(&member, 2);
  const Ref<IndividualSpeechBubbleController> second =
      controller->currentSpeechBubbles[member.InstanceId()];
  EXPECT_FALSE(second == first);
  rt->Step();  // the first bubble's destruction completes
  EXPECT_FALSE(first.Alive());
  // The old bubble's end must not erase the entry that now belongs to its successor. count comes
  // first because operator[] would insert an empty entry.
  ASSERT_EQ(controller->currentSpeechBubbles.count(member.InstanceId()), 1u);
  EXPECT_TRUE(controller->currentSpeechBubbles[member.InstanceId()] == second);

  controller->SpeechBubbleInstantiator(&other, 1);
  // This is the third bubble made, but for the second member listed, so its priority is -2 and not
  // -3.
  EXPECT_EQ(controller->currentSpeechBubbles[other.InstanceId()]->layerPriority, -2);

  controller->SpeechBubbleInstantiator(&member, 6);
  rt->Step();
  EXPECT_FALSE(second.Alive()) << "the listed bubble is the one replaced next";
  EXPECT_EQ(bubbleParent->ChildCount(), 2u);

  controller->RemoveSpeechBubble(&member);
  controller->RemoveSpeechBubble(&member);  // no entry left: nothing happens
  EXPECT_EQ(controller->currentSpeechBubbles.count(member.InstanceId()), 0u);
}

TEST_F(CountersTest, HitPointBarsAreMadeAtTheWorldOriginUnderTheirParent) {
  Build();
  rt->Step();
  hpBarParent->GetTransform().SetPosition(
      {5.f, -3.f});  // the origin is the world's, not the parent's
  SceneObject* first = controller->HPBarInstantiator();
  SceneObject* second = controller->HPBarInstantiator();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "one bar per call";
  for (SceneObject* bar : {first, second}) {
    EXPECT_EQ(bar->Parent(), hpBarParent);
    // With the parent at (5, -3) this means a local offset of (-5, 3).
    EXPECT_EQ(bar->GetTransform().Position(), (Vec2{0.f, 0.f}));
  }
}

TEST_F(CountersTest, CameraRigFollowsTheSpyAndKeepsItsDepth) {
  Build();
  rt->Step();
  spy->GetTransform().SetPosition({4.f, -2.5f});
  // The rig takes over x and y within one frame; its z stays at the -3 set by Build.
  rt->Step();
  EXPECT_EQ(camRig->GetTransform().Position(), (Vec2{4.f, -2.5f}));
  EXPECT_FLOAT_EQ(camRig->GetTransform().Z(), -3.f);
}

}  // namespace
}  // namespace level_test
