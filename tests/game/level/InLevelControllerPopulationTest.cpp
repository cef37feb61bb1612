/*
 * Drives a level controller, set up by the LevelTest fixture, through its crowd rules: where
 * walkers head, who spawns and when, and who flees or gathers. A typical test builds a scene,
 * steps the runtime once, queues numbers with Script and then triggers one rule. Random draws take
 * the queued numbers in order, so a script spells out the sequence in which the controller draws,
 * and changing that sequence breaks the tests. A value still counted by ScriptedLeft() shows that
 * an expected draw did not happen.
 */
#include <gtest/gtest.h>

#include "game/level/InLevelControllerFixture.h"

namespace level_test {
namespace {

class PopulationTest : public LevelTest {};

// Default weights: "Supermarket" 5, "Shop" 3, "PoliceStation" 2.
TEST_F(PopulationTest, WeightedDrawCoversEachBuildingByItsWeight) {
  Build();
  rt->Step();
  EXPECT_EQ(controller->attractiveIndex, (std::vector<std::int32_t>{5, 3, 2}));
  EXPECT_EQ(controller->indexTotal, 10);
  // Index into buildings for each draw: weights 5, 3 and 2 cut [0, 9] into 0-4, 5-7 and 8-9. Draw
  // 5 is the first to leave "Market" and draw 8 the first to reach "Station".
  const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2};
  for (int r = 0; r < 10; ++r) {
    Script({r});
    EXPECT_EQ(controller->GetRandomAttract(), buildings[static_cast<std::size_t>(expected[r])])
        << "draw " << r;
  }
}

// An unweighted building keeps a 0 in attractiveIndex instead of being left out, because a
// position there must mean the same building as in buildings. With 5, 0, 3, draw 5 passes "Market"
// (0-4) and the empty range of "Fountain" and lands on "Corner", as does 7, the highest draw.
TEST_F(PopulationTest, AnEntryWithoutAKindWeighsNothingAndKeepsThePairing) {
  Build({{"Market", "Supermarket", {0.f, 0.f}},
         {"Fountain", "Untagged", {5.f, 0.f}},
         {"Corner", "Shop", {10.f, 0.f}}});
  rt->Step();
  EXPECT_EQ(controller->attractiveIndex, (std::vector<std::int32_t>{5, 0, 3}));
  Script({5});
  EXPECT_EQ(controller->GetRandomAttract(), buildings[2]);
  Script({7});
  EXPECT_EQ(controller->GetRandomAttract(), buildings[2]);
}

TEST_F(PopulationTest, NoWeightedBuildingMeansNoDestinationAndNoDraw) {
  Build({{"Fountain", "Untagged", {5.f, 0.f}}});
  rt->Step();
  EXPECT_EQ(controller->indexTotal, 0);
  Script({0});
  EXPECT_EQ(controller->GetRandomAttract(), nullptr);
  // The scripted 0 is still queued, which proves that no draw was made; it is then cleared so that
  // the redirects below do not take it.
  EXPECT_EQ(Random::ScriptedLeft(), 1u);
  Random::ClearScript();

  // Walkers keep standing, and the half-second redirect does not fail.
  auto& walker = AddMember<RecordingCivilian>({1.f, 1.f});
  const Vec2 before = walker.Object().Get<PathAgent>()->Destination();
  rt->StepSeconds(1.1);
  EXPECT_EQ(walker.Object().Get<PathAgent>()->Destination(), before);
}

TEST_F(PopulationTest, StartingPopulationStandsNextToDrawnBuildingsInKindOrder) {
  level.crowdsNumber = 1;
  level.policeNumber = 1;
  level.equippedNumber = 1;
  Build(DefaultBuildings(), UseRecordingCrowd);
  // First the alert decay's first wait, then per member: speed factor, building, x, y.
  Script({9,                      //
          0.8f, 0, 0.f, 0.7f,     // civilian at "Market"
          1.2f, 5, 0.25f, 0.f,    // police at "Corner"
          1.f, 8, 0.7f, 0.7f,     // PTU at "Station"
          1.1f, 9, 0.1f, 0.2f});  // target at "Station"
  // This one step takes all 17 scripted values: one for the alert decay and four for each of the
  // four members.
  rt->Step();
  EXPECT_EQ(Random::ScriptedLeft(), 0u);

  struct Expect {
    const char* name;
    Vec2 at;
    float speed;
  };
  // A position is the drawn building's place plus the drawn offsets: draw 5 gives "Corner" at (10,
  // 0), and 0.25 on x makes 10.25.
  const std::vector<Expect> expected = {{"Civilian", {0.f, 0.7f}, 0.8f},
                                        {"Police", {10.25f, 0.f}, 1.2f},
                                        {"PTU", {20.7f, 0.7f}, 1.f},
                                        {"Target", {20.1f, 0.2f}, 1.1f}};
  ASSERT_EQ(controller->crowds.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SceneObject* member = controller->crowds[i].Get();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->Name(), expected[i].name);
    EXPECT_EQ(member->Parent(), crowdBackground);
    EXPECT_NEAR(member->GetTransform().Position().x, expected[i].at.x, 1e-5f) << member->Name();
    EXPECT_NEAR(member->GetTransform().Position().y, expected[i].at.y, 1e-5f) << member->Name();
    EXPECT_FLOAT_EQ(member->Get<PathAgent>()->MaxSpeed(), expected[i].speed);
  }
  // The target counts as a civilian, hence 2 with only one ordinary civilian.
  EXPECT_EQ(controller->currentCivilianCount, 2);
  EXPECT_EQ(controller->currentPoliceCount, 1);
  EXPECT_EQ(controller->currentPTUCount, 1);
}

// Calls GetRandomAttractObject directly, so the half-second timer plays no part. A redirect draws
// whether anyone moves, then which walker by its place in the crowd, then the building.
TEST_F(PopulationTest, HalfSecondRedirectGivesOneWalkerADrawnBuilding) {
  Build();
  rt->Step();
  auto& a = AddMember<RecordingCivilian>({1.f, 1.f}, "A");
  auto& b = AddMember<RecordingCivilian>({2.f, 1.f}, "B");
  const Vec2 aBefore = a.Object().Get<PathAgent>()->Destination();

  Script({3, 1, 9});  // 3 of [0, 4]: a walker moves; walker 1 ("B"); draw 9: "Station"
  controller->GetRandomAttractObject();
  EXPECT_EQ(b.Object().Get<PathAgent>()->Destination(), buildings[2]->GetTransform().Position());
  EXPECT_EQ(a.Object().Get<PathAgent>()->Destination(), aBefore);

  Script({4});  // the one chance in five that nobody moves
  controller->GetRandomAttractObject();
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

// The first onlooker comes during the call to Addcrowds, the rest by timer. The waits add up to
// 0.45, 0.55, 0.95 and 1.05 seconds, just either side of the two half-second marks, so an arrival
// that is early or late fails.
TEST_F(PopulationTest, OnlookersArriveOneEveryHalfSecondFromTheSpawnPoint) {
  Build();
  rt->Step();
  log->Clear();
  const int before = controller->currentCivilianCount;
  controller->crowdsTemplate = CrowdTemplate<RecordingCivilian>("Onlooker");

  controller->Addcrowds(3);
  EXPECT_EQ(log->Starting("tag"), (std::vector<std::string>{"tag 3,0"}));
  EXPECT_EQ(controller->currentCivilianCount, before + 1) << "the first arrives at once";
  ASSERT_EQ(crowdBackground->ChildCount(), 1u);
  SceneObject* first = crowdBackground->Child(0);
  EXPECT_EQ(first->GetTransform().Position(), (Vec2{-20.f, 0.f}));
  // Each onlooker walks to a building.
  const Vec2 goal = first->Get<PathAgent>()->Destination();
  bool atBuilding = false;
  for (SceneObject* building : buildings) {
    atBuilding = atBuilding || goal == building->GetTransform().Position();
  }
  EXPECT_TRUE(atBuilding);

  rt->StepSeconds(0.45);
  EXPECT_EQ(controller->currentCivilianCount, before + 1);
  rt->StepSeconds(0.1);
  EXPECT_EQ(controller->currentCivilianCount, before + 2);
  rt->StepSeconds(0.4);
  EXPECT_EQ(controller->currentCivilianCount, before + 2);
  rt->StepSeconds(0.1);
  EXPECT_EQ(controller->currentCivilianCount, before + 3);
  rt->StepSeconds(2.0);
  EXPECT_EQ(controller->currentCivilianCount, before + 3);
  EXPECT_EQ(log->Starting("tag").size(), 1u);
}

// EveryThreeSec makes two independent rolls, police first. In {21, 199, 20} the police roll 199 is
// not below 21, yet the PTU roll 20 is, so only the PTU come. {0, 0, 20} shows that the comparison
// is strict: a roll of 0 is not below level 0.
TEST_F(PopulationTest, ReinforcementsArriveByTheAlertLevel) {
  struct Case {
    int alert;
    int policeDraw;
    int ptuDraw;
    bool police;
    bool ptu;
  };
  // Police arrive when a draw in [0, 199] is below the alert level, PTU when one in [20, 199]
  // is: at level 20 the PTU never come.
  const std::vector<Case> cases = {{20, 19, 20, true, false}, {20, 20, 20, false, false},
                                   {20, 0, 20, true, false},  {0, 0, 20, false, false},
                                   {100, 99, 99, true, true}, {100, 100, 100, false, false},
                                   {21, 199, 20, false, true}};
  for (const Case& c : cases) {
    Build();
    rt->Step();
    controller->policeTemplate = CrowdTemplate<RecordingPolice>("Police");
    controller->crowdEquippedTemplate = CrowdTemplate<RecordingPTU>("PTU");
    InLevelController::SetAlertLevel(c.alert);
    log->Clear();

    // The script follows the controller's order: police roll, four spawn values if police come,
    // PTU roll, then the PTU's four. A failed roll draws no spawn values, so scripting them anyway
    // would feed them to the next roll.
    Random::ScriptInt(c.policeDraw);
    if (c.police) Script({1.f, 0, 0.f, 0.f});
    Random::ScriptInt(c.ptuDraw);
    if (c.ptu) Script({1.f, 0, 0.f, 0.f});
    controller->EveryThreeSec();
    EXPECT_EQ(Random::ScriptedLeft(), 0u);

    std::vector<std::string> tags;
    if (c.police) tags.emplace_back("tag 1,3");
    if (c.ptu) tags.emplace_back("tag 1,4");
    EXPECT_EQ(log->Starting("tag"), tags) << "alert " << c.alert;
    EXPECT_EQ(controller->currentPoliceCount, c.police ? 1 : 0);
    EXPECT_EQ(controller->currentPTUCount, c.ptu ? 1 : 0);
    EXPECT_EQ(crowdBackground->ChildCount(), (c.police ? 1u : 0u) + (c.ptu ? 1u : 0u));
    // Each case builds a level of its own. buildings points to objects of the runtime reset here,
    // so it is emptied before the next Build.
    log.reset();
    rt.reset();
    buildings.clear();
  }
}

// Uses unscripted draws to check the rate rather than single rolls: 20 of the 200 values in [0,
// 199] lie below 20, one call in ten.
TEST_F(PopulationTest, AtAlertTwentyPoliceComeOneTimeInTenAndPTUNever) {
  Build();
  rt->Step();
  controller->policeTemplate = CrowdTemplate<RecordingPolice>("Police");
  controller->crowdEquippedTemplate = CrowdTemplate<RecordingPTU>("PTU");
  InLevelController::SetAlertLevel(20);
  for (int k = 0; k < 400; ++k) controller->EveryThreeSec();
  EXPECT_EQ(controller->currentPTUCount, 0);
  // 40 expected; the bounds are six standard deviations wide.
  EXPECT_GT(controller->currentPoliceCount, 4);
  // The standard deviation is sqrt(400 * 0.1 * 0.9) = 6, so the bounds are 40 - 36 = 4 and 40 + 36
  // = 76.
  EXPECT_LT(controller->currentPoliceCount, 76);
}

// Three members stand 0.5, 0.5 and 1 units from "Corner", within the range of 2, while "FarAway"
// is 3 units off. The PTU member is as close as the civilian and is still passed over, so its kind
// decides, not its distance.
TEST_F(PopulationTest, DrivingAwaySparesPTUAndSendsOthersToAnotherBuilding) {
  Build();
  rt->Step();
  auto& ptu = AddMember<RecordingPTU>({10.5f, 0.f}, "PTU");
  auto& civilian = AddMember<RecordingCivilian>({9.5f, 0.f}, "Civilian");
  auto& police = AddMember<RecordingPolice>({10.f, 1.f}, "Police");
  AddMember<RecordingCivilian>({13.f, 0.f}, "FarAway");
  rt->Step();
  const Vec2 ptuGoal = ptu.Object().Get<PathAgent>()->Destination();

  // "Corner" is a "Shop" (factor 2); bonus 2 makes 4: draws up to 4 flee. The civilian first
  // draws "Corner" itself (5) and so draws again (0: "Market"); the police member stays (draw 5).
  Script({3, 5, 0, 5});
  controller->DriveAway(buildings[1], 2, 2.f);
  EXPECT_EQ(Random::ScriptedLeft(), 0u) << "the PTU member and the far walker draw nothing";
  EXPECT_EQ(civilian.Object().Get<PathAgent>()->Destination(),
            buildings[0]->GetTransform().Position());
  EXPECT_EQ(ptu.Object().Get<PathAgent>()->Destination(), ptuGoal);
  // Bubbles are keyed by instance id, and only the member that really flees gets one.
  EXPECT_EQ(controller->currentSpeechBubbles.size(), 1u);
  EXPECT_EQ(controller->currentSpeechBubbles.count(civilian.Object().InstanceId()), 1u);
  EXPECT_EQ(controller->currentSpeechBubbles.count(police.Object().InstanceId()), 0u);
}

// The bomb squad's own events: a find shows the member's bubble, and the people around the
// member (not the member itself) may flee; its tag is no building kind, so bonus 2 stays 2.
TEST_F(PopulationTest, BombSquadFindShowsItsBubbleAndScattersThePeopleAroundIt) {
  Build();
  rt->Step();
  auto& ptu = AddMember<RecordingPTU>({30.f, 0.f}, "PTU");
  auto& civilian = AddMember<RecordingCivilian>({31.f, 0.f}, "Civilian");
  rt->Step();
  const Vec2 ptuGoal = ptu.Object().Get<PathAgent>()->Destination();
  const Vec2 civilianGoal = civilian.Object().Get<PathAgent>()->Destination();

  PTUSpecialCrowd::OnDetectedBombs.Raise(&ptu.Object(), 3);
  EXPECT_EQ(controller->currentSpeechBubbles.count(ptu.Object().InstanceId()), 1u);

  Script({3});  // 2 < 3: nobody notices
  PTUSpecialCrowd::OnDriveAwayCrowdEvent.Raise(&ptu.Object(), 2, 2.f);
  EXPECT_EQ(Random::ScriptedLeft(), 0u) << "one flee draw, for the civilian only";
  EXPECT_EQ(civilian.Object().Get<PathAgent>()->Destination(), civilianGoal);

  Script({2, 9});  // 2 >= 2: the civilian runs, to "Station"
  PTUSpecialCrowd::OnDriveAwayCrowdEvent.Raise(&ptu.Object(), 2, 2.f);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  EXPECT_EQ(civilian.Object().Get<PathAgent>()->Destination(),
            buildings[2]->GetTransform().Position());
  EXPECT_EQ(controller->currentSpeechBubbles.count(civilian.Object().InstanceId()), 1u);
  EXPECT_EQ(ptu.Object().Get<PathAgent>()->Destination(), ptuGoal);
}

// "Corner" is both the only weighted building and the one being fled, so redrawing until another
// comes up would never end. The single scripted value is the flee roll, where 1 is within 2 * 5 =
// 10; no building draw is expected after it.
TEST_F(PopulationTest, WithNoOtherWeightedBuildingNobodyFlees) {
  Build({{"Corner", "Shop", {10.f, 0.f}}, {"Fountain", "Untagged", {30.f, 0.f}}});
  rt->Step();
  auto& civilian = AddMember<RecordingCivilian>({10.5f, 0.f});
  rt->Step();
  const Vec2 before = civilian.Object().Get<PathAgent>()->Destination();
  Script({1});  // the member notices, but has nowhere else to run
  controller->DriveAway(buildings[0], 2, 5.f);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  EXPECT_EQ(civilian.Object().Get<PathAgent>()->Destination(), before);
  EXPECT_TRUE(controller->currentSpeechBubbles.empty());
}

TEST_F(PopulationTest, FleeChanceIsBonusTimesTheKindsDetectionFactor) {
  Build({{"Corner", "Shop", {10.f, 0.f}},
         {"Station", "PoliceStation", {20.f, 0.f}},
         {"Fountain", "Untagged", {30.f, 0.f}}});
  rt->Step();
  struct Case {
    std::size_t building;
    float bonus;
    int draw;
    bool flees;
  };
  const std::vector<Case> cases = {{0, 0.5f, 1, true},  {0, 0.5f, 2, false}, {1, 0.8f, 4, true},
                                   {1, 0.8f, 5, false}, {2, 0.9f, 1, false}, {2, 1.f, 1, true},
                                   {1, 2.f, 10, true},  {0, 0.f, 1, false}};
  for (const Case& c : cases) {
    Script({c.draw});
    EXPECT_EQ(controller->GetRandomDetectIndex(c.bonus, buildings[c.building]), c.flees)
        << buildings[c.building]->Tag() << " bonus " << c.bonus << " draw " << c.draw;
  }
}

// AttractCrowdNow takes a centre, the side of the square and a limit that a draw must stay below.
// The first pass runs inside the call, the other four by timer.
TEST_F(PopulationTest, SpectaclePullsMembersInASquareFivePassesASecondApart) {
  Build();
  rt->Step();
  // A 10 x 10 square around (0, 0): the corner member is 6.4 units away, outside a circle of
  // radius 5 but inside the square; the other one is just outside the square.
  QuietBackground();
  auto& corner = AddMember<RecordingCivilian>({4.5f, 4.5f}, "Corner");
  auto& outside = AddMember<RecordingCivilian>({5.5f, 0.f}, "Outside");
  rt->Step();
  const Vec2 outsideGoal = outside.Object().Get<PathAgent>()->Destination();

  Script({6});  // pass 1: 6 is not below 6
  controller->AttractCrowdNow({0.f, 0.f, 0.f}, 10, 6);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  EXPECT_TRUE(controller->currentSpeechBubbles.empty());

  // One value per pass is enough: "Corner" is the only member in the square, and it goes on
  // drawing after it has been attracted.
  for (int pass = 2; pass <= 5; ++pass) {
    Script({5});
    rt->StepSeconds(1.0);
    EXPECT_EQ(Random::ScriptedLeft(), 0u) << "pass " << pass;
  }
  EXPECT_EQ(corner.Object().Get<PathAgent>()->Destination(), (Vec2{0.f, 0.f}));
  EXPECT_EQ(controller->currentSpeechBubbles.count(corner.Object().InstanceId()), 1u);
  EXPECT_EQ(outside.Object().Get<PathAgent>()->Destination(), outsideGoal);

  Script({1});
  rt->StepSeconds(1.5);
  EXPECT_EQ(Random::ScriptedLeft(), 1u) << "no sixth pass";
  Random::ClearScript();
}

}  // namespace
}  // namespace level_test
