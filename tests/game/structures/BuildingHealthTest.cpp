#include <ostream>
#include <string>
#include <vector>

#include "StructuresFixture.h"
#include "common/LevelLayers.h"

namespace {

const std::string& LabelOf(BuildingHealth& building) {
  return building.hpValueDisplayer->Text();
}

TEST_F(StructuresTest, HitShowsTheBarShrinksItsFillerAndHidesItAfterTheWait) {
  BuildingHealth& building = AddBuilding("Supermarket", {0.f, 0.f}, 1200);
  EXPECT_EQ(building.hpNow, 1200);
  EXPECT_FALSE(building.hpBar->ActiveSelf());

  building.HPController(300, 1.f);
  EXPECT_TRUE(building.hpBar->ActiveSelf());
  rt->StepSeconds(0.5);
  EXPECT_FLOAT_EQ(building.hpLeftBar->GetTransform().LocalScale().x, 0.75f);
  EXPECT_EQ(LabelOf(building), "900/1200");

  rt->StepSeconds(0.75);  // 1.25 s after the hit: shrinking away
  EXPECT_TRUE(building.hpBar->ActiveSelf());
  EXPECT_LT(building.hpBar->GetTransform().LocalScale().x, 0.4f);
  rt->StepSeconds(0.1);
  EXPECT_FALSE(building.hpBar->ActiveSelf());
  EXPECT_EQ(building.hpBar->GetTransform().LocalScale(), (Vec2{0.4f, 0.2f}));
  EXPECT_FALSE(building.isDead);
}

// Every hit runs its own bar timer: the first timer to end hides the bar, and that does not stop
// a later hit's timer from going on shrinking the bar and then hiding it.
TEST_F(StructuresTest, EachHitsBarTimerRunsOnItsOwn) {
  BuildingHealth& building = AddBuilding("Supermarket", {0.f, 0.f}, 1200);
  SceneObject& bar = *building.hpBar.Get();
  building.HPController(100, 1.f);  // shrinks from 1.0 s, hides at 1.3 s
  rt->StepSeconds(0.2);
  building.HPController(100, 1.f);  // shrinks from 1.2 s, hides at 1.5 s
  rt->StepSeconds(1.15);
  ASSERT_FALSE(bar.ActiveSelf());  // hidden by the first timer

  building.HPController(100, 5.f);  // at 1.35 s a third hit shows the bar again
  EXPECT_TRUE(bar.ActiveSelf());
  rt->StepSeconds(0.07);
  EXPECT_LT(bar.GetTransform().LocalScale().x, 0.2f);  // the second timer's shrink goes on
  rt->StepSeconds(0.1);
  EXPECT_FALSE(bar.ActiveSelf());
  EXPECT_EQ(bar.GetTransform().LocalScale(), (Vec2{0.4f, 0.2f}));
}

// The label never shows a negative value: not in the frame of an overkill (it is written before
// the death check clamps the hit points), nor when the ruin is hit again.
TEST_F(StructuresTest, OverkillEndsAtZeroAndTheLabelNeverShowsLess) {
  BuildingHealth& building = AddBuilding("Supermarket", {0.f, 0.f}, 1200);
  AddBuilding("Shop", {10.f, 0.f}, 700);  // still standing: the level goes on
  rt->StepFrames(1);
  building.HPController(1500, 2.5f);

  rt->StepFrames(1);
  EXPECT_EQ(LabelOf(building), "0/1200");
  EXPECT_EQ(building.hpNow, 0);
  EXPECT_TRUE(building.isDead);
  building.HPController(400, 2.5f);  // an earthquake shakes the ruin
  rt->StepFrames(1);
  EXPECT_EQ(building.hpNow, -400);
  EXPECT_EQ(LabelOf(building), "0/1200");
  EXPECT_EQ(endingsStarted, 0);
}

TEST_F(StructuresTest, SeveralHitsInOneFrameKillTheBuildingOnce) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 1000);
  int wins = 0;
  InLevelController::OnGameWin.Subscribe(this, [&] { ++wins; });
  for (int i = 0; i < 3; ++i) PlantBomb(BombType::Bomb0, building);
  ASSERT_EQ(FramesUntil([&] { return building.hpNow < 1000; }), 120);
  EXPECT_EQ(building.hpNow, 1000 - 3 * 400);
  EXPECT_EQ(building.RunningSequenceCount(), 3);  // one bar timer per hit

  rt->StepFrames(1);
  EXPECT_TRUE(building.isDead);
  EXPECT_TRUE(building.deadonce);
  // The death's own empty-bar timer is the only one added: the death steps ran once.
  EXPECT_EQ(building.RunningSequenceCount(), 4);
  EXPECT_FALSE(building.Object().Find("Light")->ActiveSelf());
  EXPECT_EQ(building.Object().Find("MinimapIcon")->Get<SpriteRenderer>()->color, Color::Black());

  rt->StepSeconds(1.1);
  InLevelController::OnGameWin.Unsubscribe(this);
  EXPECT_EQ(building.Object().Get<SpriteRenderer>()->color, Color::Black());
  EXPECT_EQ(building.RunningSequenceCount(), 4);
  EXPECT_EQ(endingsStarted, 1);
  EXPECT_EQ(wins, 1);
}

struct RuinCase {
  const char* kind;
  int spectacles;
  friend void PrintTo(const RuinCase& c, std::ostream* os) { *os << c.kind; }
};

class RuinSpectacleTest : public StructuresTest, public ::testing::WithParamInterface<RuinCase> {};

// Only a fallen signal tower draws the crowd to its ruin.
TEST_P(RuinSpectacleTest, FallenBuildingStartsTheSpectacleOnlyForASignalTower) {
  BuildingHealth& building = AddBuilding(GetParam().kind, {0.f, 0.f}, 100);
  AddBuilding("Shop", {20.f, 0.f}, 700);
  rt->StepFrames(1);
  building.hpNow = 0;
  rt->StepFrames(1);
  ASSERT_TRUE(building.isDead);
  EXPECT_EQ(controller->RunningSequenceCount(), GetParam().spectacles);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RuinSpectacleTest,
                         ::testing::Values(RuinCase{"SignalTower", 1}, RuinCase{"Factory", 0}),
                         [](const auto& test) { return std::string(test.param.kind); });

TEST_F(StructuresTest, PlantedBombIconsLineUpAndTheFourthCoversTheFirst) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 1000);
  BuildingHealth& other = AddBuilding("Park", {10.f, 0.f}, 1000);
  const int id = building.Object().InstanceId();
  InLevelController::OnSetBombEvent.Raise(id, Sprite("bombs/bomb0"), 3.f);
  InLevelController::OnSetBombEvent.Raise(id, Sprite("bombs/bomb1"), 3.f);
  InLevelController::OnSetBombEvent.Raise(id, Sprite("bombs/bomb2"), 3.f);
  InLevelController::OnSetBombEvent.Raise(id, Sprite("bombs/bomb3"), 3.f);

  rt->StepSeconds(0.98);
  EXPECT_TRUE(building.bombImageSprite.empty());
  rt->StepSeconds(0.04);
  ASSERT_EQ(building.bombImageSprite.size(), 4u);
  EXPECT_TRUE(other.bombImageSprite.empty());
  const std::vector<Vec2> slots{
      {-0.115f, -0.23f}, {-0.015f, -0.23f}, {0.085f, -0.23f}, {-0.115f, -0.23f}};
  for (std::size_t k = 0; k < 4; ++k) {
    SpriteRenderer& icon = *building.bombImageSprite[k].Get();
    EXPECT_EQ(icon.Object().Parent(), &building.Object());
    EXPECT_EQ(icon.GetTransform().LocalPosition(), slots[k]) << k;
    EXPECT_EQ(icon.sprite, Sprite("bombs/bomb" + std::to_string(k)));
  }

  // The icons go deployTime seconds after the announcement, exploded or not.
  rt->StepSeconds(1.94);
  EXPECT_EQ(building.bombImageSprite.size(), 4u);
  rt->StepSeconds(0.06);
  EXPECT_TRUE(building.bombImageSprite.empty());
}

TEST_F(StructuresTest, IconsMoveUpWhenAnEarlierOneGoes) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 1000);
  const int id = building.Object().InstanceId();
  InLevelController::OnSetBombEvent.Raise(id, Sprite("bombs/bomb0"), 1.5f);
  rt->StepSeconds(0.25);
  InLevelController::OnSetBombEvent.Raise(id, Sprite("bombs/bomb1"), 3.f);
  rt->StepSeconds(1.5);  // the first icon has gone, the second is up
  ASSERT_EQ(building.bombImageSprite.size(), 1u);
  SpriteRenderer& icon = *building.bombImageSprite[0].Get();
  EXPECT_EQ(icon.sprite, Sprite("bombs/bomb1"));
  EXPECT_EQ(icon.GetTransform().LocalPosition(), (Vec2{-0.115f, -0.23f}));
}

TEST_F(StructuresTest, PeopleWalkInAndOutOfTheBuilding) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 1000);
  IndividualCrowd& person = AddCrowd({5.f, 0.f});
  IndividualCrowd& stayer = AddCrowd({5.f, 3.f});
  SceneObject& dog = rt->CreateObject("Dog");  // on the crowd layer but not a person
  dog.SetLayer(LevelLayers::kCrowds);
  dog.Add<CircleCollider2D>(0.25f);
  dog.GetTransform().SetPosition({5.f, -3.f});
  SpriteRenderer& look = *person.Object().Find("Look")->Get<SpriteRenderer>();
  rt->StepFrames(2);
  ASSERT_TRUE(building.currentCrowdsInside.empty());

  person.GetTransform().SetPosition({0.3f, 0.f});
  stayer.GetTransform().SetPosition({-0.3f, 0.f});
  dog.GetTransform().SetPosition({0.f, 0.3f});
  rt->StepFrames(2);
  ASSERT_EQ(building.currentCrowdsInside.size(), 2u);
  EXPECT_FALSE(look.Enabled());
  EXPECT_EQ(enterExitAnimations, 2);

  person.GetTransform().SetPosition({5.f, 0.f});
  rt->StepFrames(2);
  ASSERT_EQ(building.currentCrowdsInside.size(), 1u);
  EXPECT_EQ(building.currentCrowdsInside[0].Get(), stayer.Object().Get<Collider2D>());
  EXPECT_EQ(enterExitAnimations, 3);
  EXPECT_FALSE(look.Enabled());
  rt->StepSeconds(0.3);
  EXPECT_TRUE(look.Enabled());

  // Someone removed inside drops out of the list and does not walk out again.
  rt->Destroy(stayer.Object());
  rt->StepFrames(2);
  EXPECT_TRUE(building.currentCrowdsInside.empty());
  EXPECT_EQ(enterExitAnimations, 3) << "no walking-out picture for someone removed inside";
}

// Killed inside: the death takes a moment, then the person is removed; neither the death nor the
// removal lets a picture of it walk out of the building.
TEST_F(StructuresTest, SomeoneKilledInsideNeverWalksOut) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 1000);
  IndividualCrowd& person = AddCrowd({5.f, 0.f}, 100);
  rt->StepFrames(2);
  person.GetTransform().SetPosition({0.3f, 0.f});
  rt->StepFrames(2);
  ASSERT_EQ(building.currentCrowdsInside.size(), 1u);
  ASSERT_EQ(enterExitAnimations, 1);

  person.HPController(500, 2);
  rt->StepSeconds(2.0);
  EXPECT_TRUE(building.currentCrowdsInside.empty());
  EXPECT_EQ(rt->Find("Civilian"), nullptr) << "the dead were removed";
  EXPECT_EQ(enterExitAnimations, 1);
}

TEST_F(StructuresTest, EnterAnimationShrinksTheLookIntoTheBuilding) {
  const Template& tmpl = EnterExitTemplate();
  SceneObject& in = rt->Instantiate(tmpl, {3.f, 0.f}, 30.f);
  SceneObject& out = rt->Instantiate(tmpl, {0.f, 0.f}, 30.f);
  const Ref<SceneObject> inHandle = in.Handle();
  const Ref<SceneObject> outHandle = out.Handle();
  in.Get<CrowdEnterExitAnimation>()->CrowdEnter(Sprite("crowd/look1"), {0.f, 0.f});
  out.Get<CrowdEnterExitAnimation>()->CrowdExit(Sprite("crowd/look2"), {3.f, 1.f});
  EXPECT_EQ(in.Get<SpriteRenderer>()->sprite, Sprite("crowd/look1"));
  EXPECT_EQ(in.GetTransform().LocalRotation(), -60.f);
  EXPECT_EQ(in.GetTransform().LocalScale(), (Vec2{2.f, 2.f}));
  EXPECT_EQ(out.GetTransform().LocalScale(), (Vec2{0.f, 0.f}));

  // Each copy removes itself the moment its animation ends.
  rt->StepFrames(17);
  ASSERT_TRUE(outHandle.Alive());
  EXPECT_NEAR(out.GetTransform().Position().x, 3.f, 0.02f);
  EXPECT_NEAR(out.GetTransform().Position().y, 1.f, 0.02f);
  EXPECT_NEAR(out.GetTransform().LocalScale().x, 2.f, 0.02f);
  EXPECT_EQ(out.Get<SpriteRenderer>()->sprite, Sprite("crowd/look2"));
  rt->StepFrames(1);
  EXPECT_FALSE(outHandle.Alive());
  rt->StepFrames(11);
  ASSERT_TRUE(inHandle.Alive());
  EXPECT_NEAR(in.GetTransform().Position().x, 0.f, 0.02f);
  EXPECT_NEAR(in.GetTransform().LocalScale().x, 0.f, 0.02f);
  rt->StepFrames(1);
  EXPECT_FALSE(inHandle.Alive());
}

}  // namespace
