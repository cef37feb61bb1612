/*
 * Checks the looks, hit points, health bars, deaths, removal and walking animation of the four
 * kinds of people. A test spawns a member from a level template, changes it directly or through
 * its methods, steps game time, then reads the member, the controller's counts and logged events.
 * Deaths and destruction take effect as frames run, so the stepping between a call and its checks
 * matters. Objects that may vanish are watched through a Ref, since a plain pointer cannot tell
 * that its object is gone.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "CrowdTestScene.h"

namespace {

enum class Kind { Civilian, Police, PTU, Target };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Civilian:
      return "civilian";
    case Kind::Police:
      return "police";
    case Kind::PTU:
      return "PTU";
    case Kind::Target:
      return "target";
  }
  return "?";
}

class IndividualCrowdTest : public CrowdTestScene {
 protected:
  // Returns the base type whichever kind is asked for, so a table of cases can treat them alike.
  IndividualCrowd& SpawnKind(Kind kind, Vec2 at = {}) {
    switch (kind) {
      case Kind::Police:
        return Spawn(PoliceTemplate(), at);
      case Kind::PTU:
        return Spawn(PTUTemplate(), at);
      case Kind::Target:
        return Spawn(TargetTemplate(), at);
      case Kind::Civilian:
        break;
    }
    return Spawn(CivilianTemplate(), at);
  }

  SceneObject* Bar(std::size_t index) const { return hpBars->Child(index); }
  float Now() const { return rt->GetTime().time; }
  // Runs frames until `seconds` of game time have passed since `from`.
  void RunUntil(float from, float seconds) { rt->StepSeconds(from + seconds - Now()); }
};

TEST_F(IndividualCrowdTest, CivilianWearsOneRandomSkinOfAllChildrenButTheLast) {
  // The scripted draw is used as an index: 2 picks the third of the looks Skin0 to Skin2, and the
  // other two are switched off. DeathEffect, the last child, stays out of the choice.
  Random::ScriptInts({2});
  IndividualCrowd& civilian = Spawn(WithLooks(CivilianTemplate(), 3));
  SceneObject& member = civilian.Object();

  ASSERT_EQ(civilian.crowdSkins.size(), 3u);
  EXPECT_FALSE(member.Find("Skin0")->ActiveSelf());
  EXPECT_FALSE(member.Find("Skin1")->ActiveSelf());
  EXPECT_TRUE(member.Find("Skin2")->ActiveSelf());
  EXPECT_EQ(civilian.currentSkinSprite, Sprite("crowd/skin2"));
  EXPECT_EQ(civilian.crowdAnimator.Get(), member.Find("Skin2")->Get<Animator>());
  EXPECT_FALSE(member.Find("DeathEffect")->ActiveSelf());
  EXPECT_EQ(civilian.hp, 100);
  EXPECT_FLOAT_EQ(civilian.hpPercentage, 0.01f);
  EXPECT_EQ(civilian.inLevelController.Get(), controller);
  EXPECT_EQ(civilian.deathPlayer.Get(), deathSound);
}

TEST_F(IndividualCrowdTest, TargetLeavesItsLastThreeChildrenOutOfTheSkins) {
  Random::ScriptInts({1});
  IndividualCrowd& target = Spawn(WithLooks(TargetTemplate(), 2));
  SceneObject& member = target.Object();

  ASSERT_EQ(target.crowdSkins.size(), 2u);
  EXPECT_FALSE(member.Find("Skin0")->ActiveSelf());
  EXPECT_TRUE(member.Find("Skin1")->ActiveSelf());
  EXPECT_EQ(target.currentSkinSprite, Sprite("crowd/skin1"));
  EXPECT_TRUE(member.Find("WantedMark")->ActiveSelf());
}

TEST_F(IndividualCrowdTest, PoliceAndPTUWearTheirFirstChildWithoutADraw) {
  Random::ScriptInts({0});  // would be taken by a skin draw
  IndividualCrowd& police = SpawnKind(Kind::Police);
  IndividualCrowd& ptu = SpawnKind(Kind::PTU);
  // The 0 is still waiting, so neither spawn drew an integer. It is cleared next, or a later draw
  // would take it.
  EXPECT_EQ(Random::ScriptedLeft(), 1u);
  Random::ClearScript();

  EXPECT_TRUE(police.crowdSkins.empty());
  EXPECT_EQ(police.currentSkinSprite, Sprite("people/police"));
  EXPECT_EQ(police.crowdAnimator.Get(), police.Object().Find("Look")->Get<Animator>());
  EXPECT_FALSE(police.Object().Find("SearchLight")->ActiveSelf());
  EXPECT_EQ(police.hp, 200);
  EXPECT_FLOAT_EQ(police.hpPercentage, 1.f / 200.f);

  EXPECT_EQ(ptu.currentSkinSprite, Sprite("people/ptu"));
  EXPECT_EQ(ptu.hp, 300);
  EXPECT_FLOAT_EQ(ptu.hpPercentage, 1.f / 300.f);
}

TEST_F(IndividualCrowdTest, HealingStopsAtTheKindsFullHitPoints) {
  struct Case {
    Kind kind;
    int start;
    int heal;
    int expected;
    bool bar;
  };
  // The columns are kind, starting hit points, healing, expected hit points, and whether a bar
  // appears. The result is start plus healing, capped at the kind's full hit points: police at 180
  // healed by 50 stop at 200, a PTU member at 260 stops at 300. A member that is already full gets
  // no bar.
  const Case cases[] = {
      {Kind::Civilian, 100, 50, 100, false},  // full already: nothing at all
      {Kind::Civilian, 80, 50, 100, true},    // not 130
      {Kind::Civilian, 50, 50, 100, true},    // exactly fills up
      {Kind::Civilian, 30, 50, 80, true},
      {Kind::Civilian, -20, 50, 30, true},  // a dying member is healed too
      {Kind::Target, 100, 50, 100, false},
      {Kind::Police, 180, 50, 200, true},  // police full hit points, not a civilian's
      {Kind::Police, 200, 50, 200, false},
      {Kind::PTU, 260, 50, 300, true},
      {Kind::PTU, 300, 50, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << KindName(c.kind) << " at " << c.start << " + " << c.heal);
    IndividualCrowd& member = SpawnKind(c.kind);
    // Set after spawning and healed before a frame runs, so the member at -20 is back at 30 before
    // its death could be noticed.
    member.hp = c.start;
    const std::size_t barsBefore = hpBars->ChildCount();
    member.HPAddingController(c.heal, 2);
    EXPECT_EQ(member.hp, c.expected);
    EXPECT_EQ(hpBars->ChildCount() - barsBefore, c.bar ? 1u : 0u);
    EXPECT_EQ(member.hpBar.Alive(), c.bar);
    rt->Destroy(member.Object());
    rt->StepFrames(1);
  }
}

// Hurts at 0 s and 1 s give two bars with overlapping waits, ending at 2 s and 3 s. Shrinking
// works on whichever bar is the latest, so the end of the first wait shrinks the second bar to
// nothing well before that bar is destroyed.
TEST_F(IndividualCrowdTest, EachHurtMakesItsOwnBarAndTheFirstWaitShrinksTheLatest) {
  IndividualCrowd& civilian = Spawn(CivilianTemplate(), {2.f, 3.f});
  rt->StepFrames(1);

  const float t0 = Now();
  civilian.HPController(20, 2);
  ASSERT_EQ(hpBars->ChildCount(), 1u);
  SceneObject* first = Bar(0);
  Ref<SceneObject> firstRef = first->Handle();
  const float resting = first->GetTransform().LocalScale().x;  // the template's own scale
  EXPECT_EQ(civilian.currentHpBar.Get(), first->Child(0));

  RunUntil(t0, 0.6f);
  // The filled part shrinks to 80 % and slides left by (0.8 - 1) / 25.
  EXPECT_NEAR(first->Child(0)->GetTransform().LocalScale().x, 0.8f, 1e-5f);
  EXPECT_NEAR(first->Child(0)->GetTransform().LocalPosition().x, -0.008f, 1e-6f);
  EXPECT_NEAR(first->GetTransform().Position().x, 2.f, 1e-6f);
  EXPECT_NEAR(first->GetTransform().Position().y, 3.5f, 1e-6f);

  RunUntil(t0, 1.f);
  civilian.HPController(20, 2);
  ASSERT_EQ(hpBars->ChildCount(), 2u);
  SceneObject* second = Bar(1);
  Ref<SceneObject> secondRef = second->Handle();
  civilian.GetTransform().SetPosition({5.f, 3.f});
  RunUntil(t0, 1.6f);
  EXPECT_NEAR(second->Child(0)->GetTransform().LocalScale().x, 0.6f, 1e-5f);
  // Only the latest bar follows its member; the older one stays where it was last moved.
  EXPECT_NEAR(second->GetTransform().Position().x, 5.f, 1e-6f);
  EXPECT_NEAR(first->GetTransform().Position().x, 2.f, 1e-6f);

  // The first hurt's wait ends at 2 s and shrinks the second bar; the first never shrinks.
  RunUntil(t0, 2.2f);
  EXPECT_FLOAT_EQ(first->GetTransform().LocalScale().x, resting);
  EXPECT_LT(second->GetTransform().LocalScale().x, resting);
  RunUntil(t0, 2.35f);
  EXPECT_FALSE(firstRef.Alive());
  ASSERT_TRUE(secondRef.Alive());
  // Shrunk to no width but not yet destroyed: its own wait, begun at 1 s, must still run out.
  EXPECT_FLOAT_EQ(second->GetTransform().LocalScale().x, 0.f);
  RunUntil(t0, 3.35f);
  EXPECT_FALSE(secondRef.Alive());
  EXPECT_EQ(hpBars->ChildCount(), 0u);
}

// The frame after the hit points drop to zero or below notices the death and sets isKilling, after
// which further hurts start no second one. The rest is timed from that frame: the effect is
// detached and shown by 0.42 s, the member is gone by 0.6 s and the effect by 1 s.
TEST_F(IndividualCrowdTest, EveryKindDiesOnceAndCountsOneKill) {
  for (Kind kind : {Kind::Civilian, Kind::Police, Kind::PTU, Kind::Target}) {
    SCOPED_TRACE(KindName(kind));
    controller->killedNumber = 0;
    controller->currentCivilianCount = 5;
    controller->currentPoliceCount = 5;
    controller->currentPTUCount = 5;
    EventLog<> targetDeaths(TargetCrowd::OnTargetDeath);
    EventLog<int, int> valueTags(InLevelController::OnPopulationChangeValueTagAnim);

    IndividualCrowd& member = SpawnKind(kind, {1.f, 1.f});
    Ref<SceneObject> memberRef = member.Object().Handle();
    SceneObject* effect = member.deathEffect.Get();
    Ref<SceneObject> effectRef = member.deathEffect;
    rt->StepFrames(1);

    // Overshooting by 30 gives -30 whatever the kind's full hit points, for example 200 - 230 for
    // police; the value is not cut off at zero.
    member.HPController(member.hp + 30, 2);
    EXPECT_EQ(member.hp, -30);
    EXPECT_FALSE(member.isKilling);  // noticed at the member's next frame
    member.HPController(10, 2);
    rt->StepFrames(1);
    const float noticed = Now();
    EXPECT_TRUE(member.isKilling);
    member.HPController(10, 2);  // a bar, but no second death
    EXPECT_EQ(hpBars->ChildCount(), 3u);

    EXPECT_EQ(controller->killedNumber, 1);
    // The target counts among the civilians: the controller's reward for it takes it off.
    EXPECT_EQ(controller->currentCivilianCount,
              kind == Kind::Civilian || kind == Kind::Target ? 4 : 5);
    EXPECT_EQ(controller->currentPoliceCount, kind == Kind::Police ? 4 : 5);
    EXPECT_EQ(controller->currentPTUCount, kind == Kind::PTU ? 4 : 5);
    EXPECT_EQ(targetDeaths.calls.size(), kind == Kind::Target ? 1u : 0u);
    EXPECT_TRUE(valueTags.calls.empty());  // a death is no walk-out

    RunUntil(noticed, 0.35f);
    EXPECT_FALSE(effect->ActiveSelf());
    RunUntil(noticed, 0.42f);
    EXPECT_TRUE(effect->ActiveInHierarchy());
    EXPECT_EQ(effect->Parent(), nullptr);
    EXPECT_TRUE(deathSound->IsPlaying());
    EXPECT_TRUE(memberRef.Alive());
    RunUntil(noticed, 0.5f);
    EXPECT_TRUE(memberRef.Alive());
    // Only the member's width shrinks, and the detached effect keeps its size.
    const Vec2 scale = member.GetTransform().LocalScale();
    EXPECT_GT(scale.x, 0.f);
    EXPECT_LT(scale.x, 1.f);
    EXPECT_FLOAT_EQ(scale.y, 1.f);
    EXPECT_FLOAT_EQ(effect->GetTransform().LocalScale().x, 1.f);
    RunUntil(noticed, 0.6f);
    EXPECT_FALSE(memberRef.Alive());
    EXPECT_TRUE(effectRef.Alive());  // detached, so it outlives its member
    RunUntil(noticed, 1.f);
    EXPECT_FALSE(effectRef.Alive());

    // Waits well past the death to show that nothing is counted late. The bars have to be gone as
    // well, since the next kind expects exactly 3 of its own.
    rt->StepSeconds(3.0);
    EXPECT_EQ(controller->killedNumber, 1);
    EXPECT_EQ(targetDeaths.calls.size(), kind == Kind::Target ? 1u : 0u);
    // Otherwise the next kind would find the shared sound already playing, and its check would
    // prove nothing.
    deathSound->Stop();
  }
}

TEST_F(IndividualCrowdTest, HealingDuringTheDeathSequenceDoesNotSaveTheMember) {
  IndividualCrowd& civilian = Spawn(CivilianTemplate());
  Ref<SceneObject> ref = civilian.Object().Handle();
  rt->StepFrames(1);
  // Takes the civilian to exactly 0, which already counts as dead; the next frame notices it and
  // starts the sequence.
  civilian.HPController(100, 2);
  rt->StepFrames(1);
  // Hit points above zero come too late here: once begun, the sequence runs to its end whatever
  // they are.
  civilian.HPAddingController(50, 2);
  EXPECT_EQ(civilian.hp, 50);
  rt->StepSeconds(0.6);
  EXPECT_FALSE(ref.Alive());
}

TEST_F(IndividualCrowdTest, WalkingIntoABuildingRemovesOnlyAnExtraMember) {
  struct Case {
    Kind kind;
    int draw;
    int normal;
    int live;
    bool removed;
    int valueTagKind;
  };
  // The columns are kind, draw, normal count, live count, whether the member goes, and the kind
  // number in the event. It goes only on a draw of 0 while more are live than normal: 4 civilians
  // against 3 lose one, 4 against 4 keep theirs, and a draw of 1 or 11 removes nobody.
  const Case cases[] = {
      {Kind::Civilian, 0, 3, 4, true, 0},   {Kind::Civilian, 0, 4, 4, false, 0},
      {Kind::Civilian, 11, 3, 4, false, 0}, {Kind::Civilian, 1, 3, 4, false, 0},
      {Kind::Police, 0, 2, 3, true, 3},     {Kind::Police, 0, 3, 3, false, 3},
      {Kind::Police, 5, 2, 3, false, 3},    {Kind::PTU, 0, 1, 2, true, 4},
      {Kind::PTU, 0, 2, 2, false, 4},       {Kind::PTU, 5, 1, 2, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << KindName(c.kind) << " draw " << c.draw << ", normal "
                                    << c.normal << ", live " << c.live);
    controller->crowdsNumber = controller->policeNumber = controller->equippedNumber = c.normal;
    controller->currentCivilianCount = controller->currentPoliceCount =
        controller->currentPTUCount = c.live;
    controller->killedNumber = 0;
    EventLog<int, int> valueTags(InLevelController::OnPopulationChangeValueTagAnim);
    IndividualCrowd& member = SpawnKind(c.kind);
    Ref<SceneObject> ref = member.Object().Handle();

    // Scripted after the spawn, so that a draw for the member's look cannot use it up.
    Random::ScriptInts({c.draw});
    member.RandomRemove();
    rt->StepFrames(1);

    EXPECT_EQ(!ref.Alive(), c.removed);
    const int expectedLive = c.removed ? c.live - 1 : c.live;
    EXPECT_EQ(controller->currentCivilianCount, c.kind == Kind::Civilian ? expectedLive : c.live);
    EXPECT_EQ(controller->currentPoliceCount, c.kind == Kind::Police ? expectedLive : c.live);
    EXPECT_EQ(controller->currentPTUCount, c.kind == Kind::PTU ? expectedLive : c.live);
    EXPECT_EQ(controller->killedNumber, 0);
    if (c.removed) {
      ASSERT_EQ(valueTags.calls.size(), 1u);
      EXPECT_EQ(valueTags.calls[0], std::make_tuple(-1, c.valueTagKind));
    } else {
      EXPECT_TRUE(valueTags.calls.empty());
      if (ref.Alive()) rt->Destroy(*ref.Get());
      rt->StepFrames(1);
    }
  }
}

TEST_F(IndividualCrowdTest, TheTargetIsNeverRemovedAndDrawsNothing) {
  controller->crowdsNumber = 0;
  controller->currentCivilianCount = 5;
  IndividualCrowd& target = SpawnKind(Kind::Target);
  // For a civilian, a draw of 0 with 5 live against a normal 0 would mean removal. The target
  // leaves the 0 unused, which shows that it never got as far as a draw.
  Random::ScriptInts({0});
  target.RandomRemove();
  rt->StepFrames(1);
  EXPECT_EQ(Random::ScriptedLeft(), 1u);
  Random::ClearScript();
  EXPECT_TRUE(target.Object().Handle().Alive());
  EXPECT_EQ(controller->currentCivilianCount, 5);
}

// The animator's Speed follows the length of the path agent's velocity, so it rises while the
// civilian walks and falls back to zero once there is no destination.
TEST_F(IndividualCrowdTest, WalkingSpeedDrivesTheAnimationEachPhysicsStep) {
  IndividualCrowd& civilian = Spawn(CivilianTemplate());
  PathAgent* agent = civilian.aiPath.Get();
  ASSERT_NE(agent, nullptr);
  Animator& animator = *civilian.crowdAnimator.Get();
  rt->StepFrames(2);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.f);

  agent->SetDestination({20.f, 0.f});
  rt->StepSeconds(1.0);
  const float walking = agent->Velocity().Length();
  // Makes sure the civilian really moves; otherwise the comparison below could pass with both
  // values at zero.
  EXPECT_GT(walking, 1.f);
  EXPECT_NEAR(animator.GetFloat("Speed"), walking, 1e-3f);

  agent->ClearDestination();
  rt->StepSeconds(1.0);
  EXPECT_NEAR(animator.GetFloat("Speed"), 0.f, 1e-3f);
}

}  // namespace
