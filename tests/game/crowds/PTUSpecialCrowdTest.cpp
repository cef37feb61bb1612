/*
 * Follows PTU members as they find a bomb and defuse it, largely through the events they raise,
 * which the fixture's logs record. A member searches on its first frame and about once a second
 * after that. Its first find claims the bomb and asks for message 3, and the fourth find in a row
 * destroys the bomb with message 6. Checks therefore mostly fall halfway between two searches,
 * clear of the exact frame of either.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "CrowdTestScene.h"

namespace {

class PTUSpecialCrowdTest : public CrowdTestScene {
 protected:
  float Now() const { return rt->GetTime().time; }
  // Measures from a fixed start rather than from now, so the overshoot of one call does not add to
  // the next.
  void RunUntil(float from, float seconds) { rt->StepSeconds(from + seconds - Now()); }

  // The bubble messages one member asked for, in order.
  std::vector<int> MessagesOf(const PTUSpecialCrowd& member) const {
    std::vector<int> out;
    for (const auto& [who, message] : bubbleLog.calls) {
      if (who == &member.Object()) out.push_back(message);
    }
    return out;
  }

  // As members of the fixture the logs listen from before SetUp until after TearDown, so no event
  // of a spawned member is missed.
  EventLog<SceneObject*, int> bubbleLog{PTUSpecialCrowd::OnDetectedBombs};
  EventLog<int> alertLog{PTUSpecialCrowd::OnAlertLevelChanged};
  EventLog<SceneObject*, int, float> driveAwayLog{PTUSpecialCrowd::OnDriveAwayCrowdEvent};
};

using Messages = std::vector<int>;

TEST_F(PTUSpecialCrowdTest, DefusesABombInFourSearchesOneSecondApart) {
  BombExploding& bomb = PlaceBomb({1.f, 0.f});
  Ref<SceneObject> bombRef = bomb.Object().Handle();
  PTUSpecialCrowd& ptu = Spawn<PTUSpecialCrowd>(PTUTemplate());
  const float t0 = Now();

  rt->StepFrames(1);  // the first search runs at once
  EXPECT_EQ(MessagesOf(ptu), Messages{3});
  EXPECT_EQ(bomb.defuseFrom, ptu.Object().InstanceId());
  EXPECT_EQ(ptu.firstFoundFrame, 1);
  EXPECT_TRUE(ptu.isBombFirstFound);

  // The searches at 0, 1 and 2 s make three finds and the fourth comes at 3 s, so the bomb still
  // stands at 2.95 s. The defusing bubble is asked for at the first find only.
  RunUntil(t0, 2.5f);
  EXPECT_EQ(ptu.firstFoundFrame, 3);
  EXPECT_EQ(MessagesOf(ptu), Messages{3});
  RunUntil(t0, 2.95f);
  EXPECT_TRUE(bombRef.Alive());

  RunUntil(t0, 3.1f);
  EXPECT_FALSE(bombRef.Alive());
  EXPECT_EQ(MessagesOf(ptu), (Messages{3, 6}));
  EXPECT_EQ(ptu.firstFoundFrame, 0);
  EXPECT_FALSE(ptu.isBombFirstFound);

  // Each of the four finds raised the alert by 1 to 5 and sent the people within 2 units away.
  ASSERT_EQ(alertLog.calls.size(), 4u);
  for (const auto& [value] : alertLog.calls) {
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 5);
  }
  ASSERT_EQ(driveAwayLog.calls.size(), 4u);
  for (const auto& call : driveAwayLog.calls) {
    EXPECT_EQ(call, std::make_tuple(&ptu.Object(), 2, 2.0f));
  }

  RunUntil(t0, 6.5f);  // nothing left to find
  EXPECT_EQ(alertLog.calls.size(), 4u);
  EXPECT_EQ(ptu.firstFoundFrame, 0);
}

TEST_F(PTUSpecialCrowdTest, OnlyTheMemberThatClaimedABombTouchesIt) {
  BombExploding& bomb = PlaceBomb({1.f, 0.f});
  Ref<SceneObject> bombRef = bomb.Object().Handle();
  PTUSpecialCrowd& first = Spawn<PTUSpecialCrowd>(PTUTemplate());
  // About 0.7 units from the bomb, nearer than the first member, so it is the claim and not the
  // distance that keeps this one away.
  PTUSpecialCrowd& second = Spawn<PTUSpecialCrowd>(PTUTemplate(), {1.5f, 0.5f});
  const float t0 = Now();

  for (float at : {0.5f, 1.5f, 2.5f}) {
    RunUntil(t0, at);
    EXPECT_EQ(bomb.defuseFrom, first.Object().InstanceId());
    EXPECT_EQ(second.firstFoundFrame, 0);
    EXPECT_FALSE(second.isBombFirstFound);
  }
  RunUntil(t0, 3.5f);
  EXPECT_FALSE(bombRef.Alive());
  EXPECT_EQ(MessagesOf(first), (Messages{3, 6}));
  EXPECT_TRUE(MessagesOf(second).empty());
  EXPECT_EQ(alertLog.calls.size(), 4u);  // the second member's searches raised nothing
  EXPECT_EQ(driveAwayLog.calls.size(), 4u);
}

TEST_F(PTUSpecialCrowdTest, AClaimOutlivesTheMemberThatMadeIt) {
  BombExploding& bomb = PlaceBomb({1.f, 0.f});
  Ref<SceneObject> bombRef = bomb.Object().Handle();
  PTUSpecialCrowd& claimer = Spawn<PTUSpecialCrowd>(PTUTemplate());
  rt->StepFrames(1);
  // Copied because the member is about to be destroyed. The claim is just this number stored in
  // the bomb; it stays when its owner goes, so the bomb remains closed to others.
  const int claimerId = claimer.Object().InstanceId();
  EXPECT_EQ(bomb.defuseFrom, claimerId);
  rt->Destroy(claimer.Object());  // walks out of the level
  rt->StepFrames(1);

  PTUSpecialCrowd& other = Spawn<PTUSpecialCrowd>(PTUTemplate(), {1.f, 0.5f});
  rt->StepSeconds(10.0);
  EXPECT_TRUE(bombRef.Alive());
  EXPECT_EQ(bomb.defuseFrom, claimerId);
  EXPECT_TRUE(MessagesOf(other).empty());
  EXPECT_EQ(other.firstFoundFrame, 0);
}

TEST_F(PTUSpecialCrowdTest, WalkingAwayAfterTwoFindsStartsTheDefusingOver) {
  // Rolls below 10 are lucky, so 0 and 9 search while 15 does not. A find takes a second number
  // from the script, the alert's rise. The searches at 0, 1 and 4 s find the bomb, giving rises of
  // 1, 1 and 5; the one at 2 s, with the member 9 units away, sets the count back to 0.
  data.ptuDetectIndex = 10;
  PlaceBomb({1.f, 0.f});
  PTUSpecialCrowd& ptu = Spawn<PTUSpecialCrowd>(PTUTemplate());
  const float t0 = Now();
  Random::ScriptInts({
      0, 1,   // a lucky roll: found
      19, 1,  // defusing: the roll is ignored, found again
      0,      // walked away: nothing in reach
      15,     // back again, but an unlucky roll: no search at all
      9, 5,   // lucky again: a fresh start
  });

  RunUntil(t0, 1.5f);
  EXPECT_EQ(ptu.firstFoundFrame, 2);
  ptu.GetTransform().SetPosition({10.f, 0.f});
  RunUntil(t0, 2.5f);
  EXPECT_EQ(ptu.firstFoundFrame, 0);
  EXPECT_FALSE(ptu.isBombFirstFound);
  ptu.GetTransform().SetPosition({0.f, 0.f});
  RunUntil(t0, 3.5f);
  EXPECT_EQ(ptu.firstFoundFrame, 0);
  EXPECT_EQ(MessagesOf(ptu), Messages{3});
  RunUntil(t0, 4.5f);
  EXPECT_EQ(ptu.firstFoundFrame, 1);
  EXPECT_EQ(MessagesOf(ptu), (Messages{3, 3}));  // the defusing bubble again
  ASSERT_EQ(alertLog.calls.size(), 3u);
  EXPECT_EQ(std::get<0>(alertLog.calls[2]), 5);
  Random::ClearScript();
}

TEST_F(PTUSpecialCrowdTest, TheDetectIndexDecidesTheFirstFind) {
  struct Case {
    int detectIndex;
    bool finds;
  };
  // At 0 not even a roll of 0 leads to a find. At 20 and 25 the member defuses as usual, and the
  // rolls of 19 after its first find do not stop it.
  for (const Case& c : {Case{0, false}, Case{20, true}, Case{25, true}}) {
    SCOPED_TRACE(testing::Message() << "ptuDetectIndex " << c.detectIndex);
    data.ptuDetectIndex = c.detectIndex;
    Ref<BombExploding> bomb = PlaceBomb({0.5f, 0.5f}).HandleAs<BombExploding>();
    PTUSpecialCrowd& ptu = Spawn<PTUSpecialCrowd>(PTUTemplate());
    const float t0 = Now();
    for (int search = 0; search < 10; ++search) {
      Random::ScriptInts({search == 0 ? 0 : 19});  // the luckiest and the unluckiest rolls
      // A find draws this second number for the alert, and only the first four searches find. Left
      // over, it would be taken as the next search's roll.
      if (c.finds && search < 4) Random::ScriptInts({3});
      RunUntil(t0, static_cast<float>(search) + 0.5f);
      if (!c.finds) {
        EXPECT_EQ(ptu.firstFoundFrame, 0);
      }
    }
    EXPECT_EQ(MessagesOf(ptu), c.finds ? (Messages{3, 6}) : Messages{});
    EXPECT_EQ(bomb.Alive(), !c.finds);
    if (BombExploding* left = bomb.Get()) {
      EXPECT_EQ(left->defuseFrom, 0);
      rt->Destroy(left->Object());
    }
    rt->Destroy(ptu.Object());
    rt->StepFrames(1);
  }
}

TEST_F(PTUSpecialCrowdTest, AHurtWhileDefusingShowsTheFailureButTheDefusingGoesOn) {
  BombExploding& bomb = PlaceBomb({1.f, 0.f});
  Ref<SceneObject> bombRef = bomb.Object().Handle();
  // Starts 4 units from the bomb, out of reach, so the first hurt falls outside the defusing. Once
  // moved close, the member finds the bomb at 1 s and finishes at 4 s; the hurt in between asks
  // for message 5 but leaves the count at 1.
  PTUSpecialCrowd& ptu = Spawn<PTUSpecialCrowd>(PTUTemplate(), {5.f, 0.f});
  const float t0 = Now();
  rt->StepFrames(2);
  ptu.HPController(10, 2);  // not defusing: no failure bubble
  EXPECT_TRUE(MessagesOf(ptu).empty());

  ptu.GetTransform().SetPosition({0.f, 0.f});
  RunUntil(t0, 1.5f);
  ASSERT_EQ(ptu.firstFoundFrame, 1);
  ptu.HPController(10, 2);
  EXPECT_EQ(MessagesOf(ptu), (Messages{3, 5}));
  EXPECT_EQ(ptu.firstFoundFrame, 1);
  RunUntil(t0, 4.5f);
  EXPECT_FALSE(bombRef.Alive());
  EXPECT_EQ(MessagesOf(ptu), (Messages{3, 5, 6}));
}

TEST_F(PTUSpecialCrowdTest, DefusingATimedChargeSilencesTheSharedBeep) {
  for (BombType type : {BombType::Bomb3, BombType::Bomb0}) {
    SCOPED_TRACE(static_cast<int>(type));
    SoundPlayer& beep = *controller->c4BeepPlayer.Get();
    beep.Play();
    // Another timed charge far away still fuses: the beep is shared, so it stops anyway.
    BombExploding& elsewhere = PlaceBomb({30.f, 0.f}, BombType::Bomb3);
    BombExploding& bomb = PlaceBomb({1.f, 0.f}, type);
    Ref<SceneObject> bombRef = bomb.Object().Handle();
    PTUSpecialCrowd& ptu = Spawn<PTUSpecialCrowd>(PTUTemplate());
    // Covers the four searches at 0, 1, 2 and 3 s that defuse the bomb. The beep was started by
    // hand, so whether it still plays depends on the type defused: Bomb3 stops it, Bomb0 does not.
    rt->StepSeconds(3.5);
    EXPECT_FALSE(bombRef.Alive());
    EXPECT_EQ(beep.IsPlaying(), type != BombType::Bomb3);
    rt->Destroy(ptu.Object());
    rt->Destroy(elsewhere.Object());
    rt->StepFrames(1);
    beep.Stop();
  }
}

}  // namespace
