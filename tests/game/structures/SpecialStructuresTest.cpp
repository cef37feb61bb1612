/*
 * Checks what extra components add to buildings and scenery: a tower whose fall drives people
 * away, a hospital that gives back the killed at intervals, and a field that changes its sprite
 * when entered. The tower and hospital tests script the random integers and then read
 * ScriptedLeft, which shows whether a rule got as far as drawing, not only what came of it.
 */
#include <ostream>
#include <string>

#include "StructuresFixture.h"
#include "structures/HighBuildingSpecial.h"
#include "structures/HospitalSpecial.h"
#include "structures/PlantationFade.h"

namespace {

struct RuinCase {
  const char* name;
  bool someoneNearAtTheFall;
  int bubbles;
  friend void PrintTo(const RuinCase& c, std::ostream* os) { *os << c.name; }
};

class HighBuildingTest : public StructuresTest, public ::testing::WithParamInterface<RuinCase> {
 protected:
  // Next to the tower but outside its footprint, so nobody walks in.
  static constexpr Vec2 kNearby{1.8f, 0.f};
};

TEST_P(HighBuildingTest, RuinDrivesAwayWhoIsNearWhenItFallsAndNobodyLater) {
  BuildingHealth& tower = AddBuilding("HighBuilding", {0.f, 0.f}, 100);
  tower.Object().Add<HighBuildingSpecial>();
  AddBuilding("Shop", {20.f, 0.f}, 700);
  if (GetParam().someoneNearAtTheFall) AddCrowd(kNearby);
  rt->StepFrames(2);
  // Emptied so that the weights read below can only come from the fall.
  controller->attractiveIndex.clear();
  controller->indexTotal = 0;

  // A flee draw of 1 succeeds for the detection factor 1 of a high building; a destination
  // draw of 5 falls on the shop (weights 4 and 3).
  Random::ScriptInts({1, 5});
  tower.hpNow = 0;
  rt->StepFrames(1);
  ASSERT_TRUE(tower.isDead);
  EXPECT_EQ(controller->attractiveIndex, (std::vector<std::int32_t>{4, 3}));
  EXPECT_EQ(controller->indexTotal, 7);
  EXPECT_EQ(speechBubbles, GetParam().bubbles);
  // Someone near uses both values, one for fleeing and one for the destination; with nobody near,
  // neither is drawn.
  EXPECT_EQ(Random::ScriptedLeft(), GetParam().someoneNearAtTheFall ? 0u : 2u);

  // Drops the two values left over when nobody was near. The newcomer gets one frame before the
  // new script, so draws on that frame do not count; both values must then survive 30 frames
  // beside the ruin.
  Random::ClearScript();
  AddCrowd(kNearby);
  rt->StepFrames(1);
  Random::ScriptInts({1, 5});
  rt->StepFrames(30);
  EXPECT_EQ(Random::ScriptedLeft(), 2u);
  EXPECT_EQ(speechBubbles, GetParam().bubbles);
}

INSTANTIATE_TEST_SUITE_P(Falls, HighBuildingTest,
                         ::testing::Values(RuinCase{"WithSomeoneNear", true, 1},
                                           RuinCase{"WithNobodyNear", false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

class HospitalTest : public StructuresTest {
 protected:
  // The component is added whatever the tag, so another tag gives a building that has
  // HospitalSpecial without being tagged as a hospital.
  BuildingHealth& AddHospital(const std::string& tag = "Hospital") {
    BuildingHealth& hospital = AddBuilding(tag, {0.f, 0.f}, 800);
    hospital.Object().Add<HospitalSpecial>();
    return hospital;
  }
};

// Five seconds are 300 frames, so nothing may change at 299. The third call still uses its draw,
// but the count stays at 0 and nobody is sent out.
TEST_F(HospitalTest, GivesBackOneKilledPersonEveryFiveSecondsWhileThereAreAny) {
  AddHospital();
  controller->killedNumber = 2;
  Random::ScriptInts({0, 0, 0});
  rt->StepFrames(299);
  EXPECT_EQ(controller->killedNumber, 2);
  rt->StepFrames(1);
  EXPECT_EQ(controller->killedNumber, 1);
  EXPECT_EQ(onlookers, (std::vector<int>{1}));
  rt->StepSeconds(5.0);
  EXPECT_EQ(controller->killedNumber, 0);
  rt->StepSeconds(5.0);  // drawn, but nobody is left to give back
  EXPECT_EQ(controller->killedNumber, 0);
  EXPECT_EQ(onlookers, (std::vector<int>{1, 1}));
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

// The count starts at 3, so a killedAfter of 3 means nobody was given back. The drawn flag then
// tells an unlucky draw from a call that stopped before drawing.
struct HospitalCase {
  const char* name;
  const char* tag;
  bool dead;
  bool inTransition;
  int draw;
  int killedAfter;
  bool drawn;
  friend void PrintTo(const HospitalCase& c, std::ostream* os) { *os << c.name; }
};

class HospitalRuleTest : public HospitalTest, public ::testing::WithParamInterface<HospitalCase> {};

TEST_P(HospitalRuleTest, FirstCallFiveSecondsAfterCreation) {
  const HospitalCase& c = GetParam();
  BuildingHealth& hospital = AddHospital(c.tag);
  hospital.isDead = c.dead;
  InLevelController::isInTransition = c.inTransition;
  controller->killedNumber = 3;
  Random::ScriptInts({c.draw});
  // Past the first call at 5 s but well before the next at 10 s, so one scripted value is enough.
  rt->StepSeconds(5.05);
  EXPECT_EQ(controller->killedNumber, c.killedAfter);
  EXPECT_EQ(onlookers.size(), c.killedAfter == 3 ? 0u : 1u);
  EXPECT_EQ(Random::ScriptedLeft(), c.drawn ? 0u : 1u);
}

// A draw of 0 gives someone back, a draw of 4 does not. The last three rows script the lucky 0, so
// only the rule each one names can hold the count at 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, HospitalRuleTest,
    ::testing::Values(HospitalCase{"LivingAndLucky", "Hospital", false, false, 0, 2, true},
                      HospitalCase{"LivingButUnlucky", "Hospital", false, false, 4, 3, true},
                      HospitalCase{"Dead", "Hospital", true, false, 0, 3, false},
                      HospitalCase{"NotTaggedHospital", "Shop", false, false, 0, 3, false},
                      HospitalCase{"LevelInTransition", "Hospital", false, true, 0, 3, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StructuresTest, PlantationFadesForLayerElevenAndTheFirstToLeaveRestoresIt) {
  SceneObject& field = rt->CreateObject("Plantation");
  auto& look = field.Add<SpriteRenderer>(Sprite("scenery/plantation"));
  auto& area = field.Add<BoxCollider2D>(Vec2{3.f, 3.f});
  area.SetTrigger(true);
  area.SetStatic(true);
  auto& fade = field.Add<PlantationFade>();
  fade.normalSprite = Sprite("scenery/plantation");
  fade.fadedSprite = Sprite("scenery/plantation-faded");

  auto mover = [&](const char* name, int layer) -> SceneObject& {
    SceneObject& o = rt->CreateObject(name);
    o.SetLayer(layer);
    o.Add<CircleCollider2D>(0.2f);
    o.GetTransform().SetPosition({10.f, 0.f});
    return o;
  };
  SceneObject& spy = mover("Spy", 11);
  SceneObject& other = mover("Other", 11);
  SceneObject& stranger = mover("Stranger", 3);
  // The two frames let physics notice the new position and the trigger respond before the sprite
  // is read.
  auto moveTo = [&](SceneObject& o, Vec2 p) {
    o.GetTransform().SetPosition(p);
    rt->StepFrames(2);
  };
  rt->StepFrames(2);

  moveTo(stranger, {0.f, 0.f});
  EXPECT_EQ(look.sprite, fade.normalSprite);
  moveTo(spy, {0.5f, 0.f});
  EXPECT_EQ(look.sprite, fade.fadedSprite);
  moveTo(other, {-0.5f, 0.f});
  EXPECT_EQ(look.sprite, fade.fadedSprite);
  moveTo(spy, {10.f, 0.f});
  EXPECT_EQ(look.sprite, fade.normalSprite);  // although the other one is still inside
  moveTo(stranger, {10.f, 5.f});
  EXPECT_EQ(look.sprite, fade.normalSprite);
  moveTo(other, {10.f, -5.f});
  EXPECT_EQ(look.sprite, fade.normalSprite);
}

}  // namespace
