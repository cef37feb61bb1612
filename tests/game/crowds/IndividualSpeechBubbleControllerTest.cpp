#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrowdTestScene.h"
#include "common/LevelLayers.h"

namespace {

class IndividualSpeechBubbleControllerTest : public CrowdTestScene {
 protected:
  IndividualSpeechBubbleController* BubbleOf(SceneObject& member) const {
    const auto entry = controller->currentSpeechBubbles.find(member.InstanceId());
    return entry == controller->currentSpeechBubbles.end() ? nullptr : entry->second.Get();
  }
  bool Registered(SceneObject& member) const {
    return controller->currentSpeechBubbles.count(member.InstanceId()) != 0;
  }
  // The names of the pictures a bubble shows (its pointer line is no picture).
  static std::vector<std::string> Shown(const SceneObject& bubble) {
    std::vector<std::string> out;
    for (const auto& child : bubble.Children()) {
      if (child->ActiveSelf() && child->Get<LineRenderer>() == nullptr) {
        out.push_back(child->Name());
      }
    }
    return out;
  }
  static void ExpectAt(const SceneObject& object, Vec2 expected) {
    const Vec2 at = object.GetTransform().Position();
    EXPECT_NEAR(at.x, expected.x, 1e-5f);
    EXPECT_NEAR(at.y, expected.y, 1e-5f);
  }
};

using Names = std::vector<std::string>;

TEST_F(IndividualSpeechBubbleControllerTest, EachMessageShowsItsPicture) {
  struct Case {
    int message;
    const char* picture;
  };
  const Case cases[] = {{1, "Question"}, {2, "Exclamation"},  {3, "Defuse"},
                        {4, "Happy"},    {5, "DefuseFailed"}, {6, "DefuseSuccess"},
                        {0, "Happy"},    {7, "Happy"},        {-3, "Happy"}};
  SceneObject& member = Spawn(CivilianTemplate()).Object();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    controller->SpeechBubbleInstantiator(&member, c.message);
    EXPECT_EQ(Shown(BubbleOf(member)->Object()), Names{c.picture});
  }
}

TEST_F(IndividualSpeechBubbleControllerTest, ANewMessageReplacesTheBubbleAndStaysRegistered) {
  SceneObject& member = Spawn(CivilianTemplate(), {2.f, 2.f}).Object();
  controller->SpeechBubbleInstantiator(&member, 1);
  Ref<SceneObject> first = BubbleOf(member)->Object().Handle();
  rt->StepSeconds(1.0);

  controller->SpeechBubbleInstantiator(&member, 2);
  IndividualSpeechBubbleController* second = BubbleOf(member);
  Ref<SceneObject> secondRef = second->Object().Handle();
  rt->StepFrames(1);
  EXPECT_FALSE(first.Alive());
  // The old bubble went at the end of the frame and left its successor's entry alone.
  EXPECT_EQ(BubbleOf(member), second);

  controller->SpeechBubbleInstantiator(&member, 3);
  IndividualSpeechBubbleController* third = BubbleOf(member);
  rt->StepFrames(1);
  EXPECT_FALSE(secondRef.Alive());
  EXPECT_EQ(BubbleOf(member), third);
  EXPECT_EQ(bubbles->ChildCount(), 1u);

  // Its own five seconds up, the last bubble takes its entry with it.
  rt->StepSeconds(4.9);
  EXPECT_EQ(BubbleOf(member), third);
  rt->StepSeconds(0.2);
  EXPECT_FALSE(Registered(member));
  EXPECT_EQ(bubbles->ChildCount(), 0u);
}

TEST_F(IndividualSpeechBubbleControllerTest, FollowsItsMemberUntilTheMemberIsGone) {
  SceneObject& member = Spawn(CivilianTemplate(), {1.f, 1.f}).Object();
  controller->SpeechBubbleInstantiator(&member, 2);
  SceneObject& bubble = BubbleOf(member)->Object();
  Ref<SceneObject> bubbleRef = bubble.Handle();
  rt->StepFrames(2);
  ExpectAt(bubble, {1.6f, 1.8f});

  member.GetTransform().SetPosition({3.f, -1.f});
  rt->StepFrames(2);
  ExpectAt(bubble, {3.6f, -0.2f});

  rt->Destroy(member);  // walks out of the level
  rt->StepSeconds(2.0);
  ASSERT_TRUE(bubbleRef.Alive());
  ExpectAt(bubble, {3.6f, -0.2f});
  rt->StepSeconds(3.1);
  EXPECT_FALSE(bubbleRef.Alive());
}

TEST_F(IndividualSpeechBubbleControllerTest, OnlyTheLowerPriorityOfTwoMeetingBubblesMovesLeft) {
  struct Case {
    int firstPriority;
    int secondPriority;
    bool firstMoves;
    bool secondMoves;
    int secondLayer = LevelLayers::kBubbles;
  };
  // Where the bubble template's tail points before anything moves it (in the tail's own space,
  // which the template turns so that both ends meet the speaker).
  const Vec2 arrowDefault = [&] {
    SceneObject& probe = rt->Instantiate(BubbleTemplate(), Vec2{0.f, 0.f}, 0.f, bubbles);
    const Vec2 p = probe.Get<IndividualSpeechBubbleController>()->arrow->GetPosition(1);
    rt->Destroy(probe);
    return p;
  }();
  // Only bubbles make a bubble give way: the same meeting with something on another layer
  // moves nothing.
  for (const Case& c :
       {Case{-1, -2, false, true}, Case{-3, -1, true, false}, Case{-2, -2, false, false},
        Case{-3, -1, false, false, LevelLayers::kCrowds}}) {
    SCOPED_TRACE(testing::Message() << c.firstPriority << " meets " << c.secondPriority
                                    << " on layer " << c.secondLayer);
    SceneObject& a = Spawn(CivilianTemplate(), {0.f, 0.f}).Object();
    // Near enough for their bubbles to meet, far enough apart to stand still.
    SceneObject& b = Spawn(CivilianTemplate(), {0.55f, 0.1f}).Object();
    IndividualSpeechBubbleController* bubbleA = nullptr;
    IndividualSpeechBubbleController* bubbleB = nullptr;
    for (auto [member, priority, out] :
         {std::tuple{&a, c.firstPriority, &bubbleA}, std::tuple{&b, c.secondPriority, &bubbleB}}) {
      SceneObject& made =
          rt->Instantiate(BubbleTemplate(), member->GetTransform().Position(), 0.f, bubbles);
      *out = made.Get<IndividualSpeechBubbleController>();
      (*out)->Controlling(member, 1);
      (*out)->layerPriority = priority;
    }
    bubbleB->Object().SetLayer(c.secondLayer);
    rt->StepFrames(3);

    for (auto [bubble, member, moves] :
         {std::tuple{bubbleA, &a, c.firstMoves}, std::tuple{bubbleB, &b, c.secondMoves}}) {
      const Vec3 offset = moves ? IndividualSpeechBubbleController::bubbleOffsetLeft
                                : IndividualSpeechBubbleController::bubbleOffsetRight;
      EXPECT_EQ(bubble->currentSelectedOffset, offset);
      const Vec2 point = bubble->arrow->GetPosition(1);
      EXPECT_EQ(point, (moves ? Vec2{1.85f, 0.f} : arrowDefault));
      const Vec2 at = member->GetTransform().Position();
      ExpectAt(bubble->Object(), {at.x + offset.x, at.y + offset.y});
    }

    // Once apart, a bubble that moved stays on the left.
    b.GetTransform().SetPosition({20.f, 0.f});
    rt->StepFrames(3);
    EXPECT_EQ(bubbleB->currentSelectedOffset,
              c.secondMoves ? IndividualSpeechBubbleController::bubbleOffsetLeft
                            : IndividualSpeechBubbleController::bubbleOffsetRight);
    rt->Destroy(a);
    rt->Destroy(b);
    rt->Destroy(bubbleA->Object());
    rt->Destroy(bubbleB->Object());
    rt->StepFrames(1);
  }
}

TEST_F(IndividualSpeechBubbleControllerTest, ALaterBubbleOfTheControllerGivesWay) {
  SceneObject& a = Spawn(CivilianTemplate(), {0.f, 0.f}).Object();
  SceneObject& b = Spawn(CivilianTemplate(), {0.55f, 0.f}).Object();
  controller->SpeechBubbleInstantiator(&a, 1);
  controller->SpeechBubbleInstantiator(&b, 2);
  IndividualSpeechBubbleController* first = BubbleOf(a);
  IndividualSpeechBubbleController* second = BubbleOf(b);
  EXPECT_GT(first->layerPriority, second->layerPriority);
  rt->StepFrames(3);
  EXPECT_EQ(first->currentSelectedOffset, IndividualSpeechBubbleController::bubbleOffsetRight);
  EXPECT_EQ(second->currentSelectedOffset, IndividualSpeechBubbleController::bubbleOffsetLeft);
}

// A dead person's entry stays behind when its bubble runs out (only a bubble whose person still
// exists takes its entry with it), and pools give freed slots out again first: a person born
// later where the dead one stood must not find that entry as its own. Bare objects stand in
// for the people, so that a newcomer can take exactly the dead one's slot.
TEST_F(IndividualSpeechBubbleControllerTest, APersonBornWhereADeadOneStoodHasNoBubbleOfItsOwn) {
  SceneObject& dead = rt->CreateObject("Walker");
  controller->SpeechBubbleInstantiator(&dead, 1);
  const Ref<SceneObject> deadBubble = BubbleOf(dead)->Object().Handle();
  const void* deadAddress = &dead;
  rt->Destroy(dead);
  for (int frame = 0; frame < 1000 && deadBubble.Alive(); ++frame) rt->StepFrames(1);
  ASSERT_FALSE(deadBubble.Alive());

  // People are born until one stands in the dead one's slot (the sanitizer build's plain heap
  // never gives an address out again, so there it is just the last one).
  SceneObject* born = nullptr;
  for (int i = 0; i < 64 && born != deadAddress; ++i) born = &rt->CreateObject("Walker");
  RecordProperty("slot_reused", born == deadAddress ? "yes" : "no");
  EXPECT_FALSE(Registered(*born));

  controller->SpeechBubbleInstantiator(born, 2);
  IndividualSpeechBubbleController* own = BubbleOf(*born);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->target.Get(), born);
  // The dead one's entry is still there and still counts, as every dead one's does.
  EXPECT_EQ(controller->currentSpeechBubbles.size(), 2u);
  EXPECT_EQ(own->layerPriority, -2);
}

}  // namespace
