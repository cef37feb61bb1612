/*
 * Drives the level controller through choosing, buying and planting bombs, and checks money,
 * sounds, placed objects and the lines collected in the log. A button sets bombIndex; planting
 * then buys that bomb, runs its deploy time and puts it on the building the spy stands at. Tests
 * that loop over cases build a new level for each one and take it down at the end of the round.
 * The log is cleared after setup, so that the lines compared come from the action under test.
 */
#include <gtest/gtest.h>

#include "game/level/InLevelControllerFixture.h"

namespace level_test {
namespace {

class BombsTest : public LevelTest {
 protected:
  // Presses the plant button with the spy standing on the building "Corner".
  void PlantOnCorner() {
    // The step has to come between the move and the press, since the press works on the building
    // the spy has found by then.
    spy->GetTransform().SetPosition(buildings[1]->GetTransform().Position());
    rt->Step();  // the spy finds the building in reach
    ui->PlaceBomb();
  }
};

TEST_F(BombsTest, PurchaseTakesThePriceOrRefusesWithoutChangingTheMoney) {
  struct Case {
    int money;
    int index;
    bool paid;
    int moneyAfter;
    std::vector<std::string> announced;
  };
  // The rows sit on the limits: 100 is just enough for bomb 0 and 249 is one short for bomb 1.
  // Bomb 3 costs 500, so 1200 leaves 700. A refusal leaves the money as it was.
  const std::vector<Case> cases = {
      {90, 0, false, 90, {"insufficient"}},
      {100, 0, true, 0, {"balance $0"}},
      {249, 1, false, 249, {"insufficient"}},
      {1000, 6, true, 0, {"balance $0"}},
      {1200, 3, true, 700, {"balance $700"}},
      {100, 4, true, 100, {}},  // free: the balance is not announced again
      {0, 8, true, 0, {}},      // potions were paid for in the shop
  };
  for (const Case& c : cases) {
    // Set before Build, so that the level starts with this amount.
    level.defaultMoney = c.money;
    Build();
    rt->Step();
    controller->bombIndex = c.index;
    log->Clear();
    EXPECT_EQ(controller->BuyBombs(), c.paid) << c.money << " for " << c.index;
    EXPECT_EQ(controller->money, c.moneyAfter);
    EXPECT_EQ(log->Lines(), c.announced) << c.money << " for " << c.index;
    // Exactly one of the two sounds plays. Free items count as paid and play the cash sound too,
    // although no balance is announced.
    EXPECT_EQ(cash->IsPlaying(), c.paid);
    EXPECT_EQ(cashError->IsPlaying(), !c.paid);
    // Build runs again in the next round, so this level is taken down by hand. The entries of
    // `buildings` point into the runtime just destroyed and have to go with it.
    log.reset();
    rt.reset();
    buildings.clear();
  }
}

TEST_F(BombsTest, PlantingPlacesTheBombChosenAtThePressAfterItsDeployTime) {
  Build();
  rt->Step();
  log->Clear();
  controller->Bomb3Clicked();  // deploy time 3 s, price 500
  EXPECT_EQ(log->Lines(), (std::vector<std::string>{"choose 3"}));
  log->Clear();
  auto* smoke = buildings[1]->Find("SmokeParticle")->Get<ParticleEffect>();

  PlantOnCorner();
  EXPECT_EQ(controller->money, 500) << "paid at the press";
  EXPECT_EQ(log->Lines(), (std::vector<std::string>{"balance $500", "planting 3"}));
  EXPECT_TRUE(smoke->IsPlaying());

  rt->StepSeconds(1.0);
  // Sets bombIndex to 0 in the middle of planting. The bomb placed later must still be number 3,
  // so the choice has to be fixed at the press.
  controller->Bomb0Clicked();  // a new choice does not change the bomb being planted
  // 1.0 + 1.9 = 2.9 s since the press, still short of the 3 s; the further 0.2 s below passes it.
  rt->StepSeconds(1.9);
  EXPECT_EQ(bombBackground->ChildCount(), 0u);
  EXPECT_TRUE(smoke->IsPlaying());

  rt->StepSeconds(0.2);
  ASSERT_EQ(bombBackground->ChildCount(), 1u);
  SceneObject* bomb = bombBackground->Child(0);
  EXPECT_EQ(bomb->Name(), "Bomb3");
  EXPECT_EQ(bomb->GetTransform().Position(), buildings[1]->GetTransform().Position());
  EXPECT_EQ(bomb->Get<BombExploding>()->Ihit.Get(), buildings[1]) << "launched on the building";
  // Asks about emission rather than playing: the smoke must give off nothing new once the bomb is
  // placed.
  EXPECT_FALSE(smoke->IsEmitting());
  EXPECT_EQ(log->Count("set-bomb " + std::to_string(buildings[1]->InstanceId()) + " bombs/bomb3 3"),
            1);
  EXPECT_EQ(controller->bombIndex, 0);
}

TEST_F(BombsTest, RefusedPurchasePlantsNothing) {
  level.defaultMoney = 90;
  Build();
  rt->Step();
  controller->Bomb0Clicked();
  PlantOnCorner();
  // Twice the default deploy time of bomb 0, 1.5 s, so a bomb planted in spite of the refusal
  // would be there by now.
  rt->StepSeconds(3.0);
  EXPECT_EQ(bombBackground->ChildCount(), 0u);
  EXPECT_EQ(log->Count("insufficient"), 1);
  EXPECT_TRUE(log->Starting("planting").empty());
}

// How noticeable planting is: the bomb's detect bonus times the building's detection factor
// ("Shop": 2) against a draw in [1, 10]; index 7 plants with bonus 1.
TEST_F(BombsTest, PeopleNearTheBuildingFleeByTheBombsDetectBonus) {
  struct Case {
    int index;
    int draw;
    bool flees;
  };
  // People flee when the draw is not above the product. Index 7 gives 1 * 2 = 2, so 2 flees and 3
  // does not; index 4 gives 0.5 * 2 = 1, so 1 flees and 2 does not.
  const std::vector<Case> cases = {{7, 2, true}, {7, 3, false}, {4, 1, true}, {4, 2, false}};
  for (const Case& c : cases) {
    Build();
    rt->Step();
    auto& walker = AddMember<RecordingCivilian>({10.5f, 0.5f});
    auto* agent = walker.Object().Get<PathAgent>();
    const Vec2 before = agent->Destination();
    rt->Step();  // the member's collider is where it stands
    controller->bombIndex = c.index;
    // Flee draw, then the new destination: r = 0 is the first building, "Market".
    Script({c.draw, 0});
    // Starts the planting sequence directly, without the button and its purchase. No step follows
    // before the checks, so the flee decision has to fall as the sequence starts.
    spy->Get<SpyPlayer>()->StartSequence(controller->PlantBomb(
        buildings[1]->Find("SmokeParticle")->Get<ParticleEffect>()->HandleAs<ParticleEffect>(),
        buildings[1]->Get<BoxCollider2D>()->HandleAs<Collider2D>()));
    if (c.flees) {
      EXPECT_EQ(agent->Destination(), buildings[0]->GetTransform().Position()) << c.index;
      EXPECT_EQ(controller->currentSpeechBubbles.count(walker.Object().InstanceId()), 1u);
    } else {
      EXPECT_EQ(agent->Destination(), before) << c.index;
      EXPECT_EQ(Random::ScriptedLeft(), 1u) << "no destination drawn";
      EXPECT_EQ(controller->currentSpeechBubbles.count(walker.Object().InstanceId()), 0u);
    }
    // In the cases without fleeing one scripted number is left over; it must not be drawn in the
    // next round.
    Random::ClearScript();
    log.reset();
    rt.reset();
    buildings.clear();
  }
}

TEST_F(BombsTest, BombPanelOpensOncePerHalfSecondAndTracksToolChoice) {
  Build();
  rt->Step();
  std::vector<bool> plantButton;
  SpyPlayer::OnEnablePlantButton.Subscribe(
      this, std::function<void(bool)>([&](bool on) { plantButton.push_back(on); }));

  controller->Tool1Clicked();
  controller->BombsChoosing();
  rt->StepSeconds(0.3);
  controller->BombsChoosing();
  EXPECT_EQ(log->Count("bomb-panel"), 1);
  EXPECT_TRUE(InLevelController::isToolsSelected);

  // 0.3 + 0.25 = 0.55 s after the panel opened, past the half second, so the next call may open it
  // again.
  rt->StepSeconds(0.25);
  EXPECT_FALSE(controller->isClickWaiting);
  // Drops what was recorded so far, so that the first entry checked below comes from the bomb
  // choice.
  plantButton.clear();
  controller->Bomb2Clicked();
  controller->BombsChoosing();
  EXPECT_EQ(log->Count("bomb-panel"), 2);
  // Off before any check can end the test, so no handler outlives `plantButton`.
  SpyPlayer::OnEnablePlantButton.Unsubscribe(this);
  EXPECT_FALSE(InLevelController::isToolsSelected);
  // The button was switched while the tool flag still stood: it stayed usable.
  EXPECT_TRUE(!plantButton.empty() && plantButton.front());
  EXPECT_EQ(log->Starting("choose"), (std::vector<std::string>{"choose 8", "choose 2"}));
}

TEST_F(BombsTest, ButtonsChooseTheirIndexAndPricesFollowTheTable) {
  Build();
  rt->Step();
  using C = InLevelController;
  C& c = *controller;
  // The position in the list is the index the button must set: bombs 0 to 6, then the three tools
  // as 7 to 9.
  const std::vector<std::function<void()>> buttons = {
      [&c] { c.Bomb0Clicked(); }, [&c] { c.Bomb1Clicked(); }, [&c] { c.Bomb2Clicked(); },
      [&c] { c.Bomb3Clicked(); }, [&c] { c.Bomb4Clicked(); }, [&c] { c.Bomb5Clicked(); },
      [&c] { c.Bomb6Clicked(); }, [&c] { c.Tool0Clicked(); }, [&c] { c.Tool1Clicked(); },
      [&c] { c.Tool2Clicked(); }};
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    log->Clear();
    buttons[index]();
    EXPECT_EQ(controller->bombIndex, static_cast<int>(index));
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"choose " + std::to_string(index)}));
  }
  const std::vector<int> prices = {100, 250, 150, 500, 0, 400, 1000, 0, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(C::PriceOf(i), prices[static_cast<std::size_t>(i)]);
  // An index on either side of the table costs nothing, the same as the free entries.
  EXPECT_EQ(C::PriceOf(-1), 0);
  EXPECT_EQ(C::PriceOf(10), 0);
}

}  // namespace
}  // namespace level_test
