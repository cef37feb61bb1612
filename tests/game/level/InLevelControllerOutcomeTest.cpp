/*
 * Tests how a level ends and how the alert level moves. An end comes from the half-second kill
 * check, from the fall of the last building one second later, or from the countdown, and a level
 * yields one outcome. The alert level changes through events and decays in random steps that the
 * tests script. Time is often stepped to just short of a deadline and then just past it, so both
 * the wait and the result are checked. Tests that build several scenes release the old one by
 * hand.
 */
#include <gtest/gtest.h>

#include "game/level/InLevelControllerFixture.h"

namespace level_test {
namespace {

class OutcomeTest : public LevelTest {
 protected:
  [[nodiscard]] std::vector<std::string> Outcomes() const {
    std::vector<std::string> out;
    for (const auto& line : log->Lines()) {
      if (line == "win" || line == "lose") out.push_back(line);
    }
    return out;
  }
  // Sets the flags directly and tells the controller nothing; a test reports the fall itself
  // through IsAllBuildingsDestroyed.
  void KillEveryBuilding() {
    for (SceneObject* b : buildings) b->Get<BuildingHealth>()->isDead = true;
  }
};

TEST_F(OutcomeTest, KillLimitLosesAtTheHalfSecondCheckAfterMoreThanFiveOver) {
  // The limit is 3 with five deaths of grace: 8 is not more than 3 + 5, 9 is.
  for (int deaths : {8, 9}) {
    level.killRestriction = 3;
    Build();
    rt->Step();
    controller->UnpauseCountDown();  // play begins: the countdown runs
    controller->killedNumber = deaths;
    rt->StepSeconds(0.45);
    EXPECT_TRUE(Outcomes().empty()) << "not before the check";
    rt->StepSeconds(0.1);
    const std::vector<std::string> expected =
        deaths > 8 ? std::vector<std::string>{"lose"} : std::vector<std::string>{};
    EXPECT_EQ(Outcomes(), expected) << deaths << " deaths";
    // Several more half-second checks pass here, and none may add a second outcome.
    rt->StepSeconds(2.0);
    EXPECT_EQ(Outcomes(), expected) << "decided once";
    EXPECT_EQ(controller->isGameEnding, deaths > 8);
    if (deaths > 8) {
      EXPECT_FALSE(ui->CountDownRunning());
      EXPECT_EQ(controller->RunningSequenceCount(), 0) << "a loss stops the controller's sequences";
    }
    // Same order as in TearDown. The list is emptied too, because Build appends to it and its
    // pointers belong to the runtime just destroyed.
    log.reset();
    rt.reset();
    buildings.clear();
  }
}

TEST_F(OutcomeTest, LastBuildingDecidesOneSecondLaterByTheDeathsThen) {
  struct Case {
    int deathsAtFall;
    int deathsInLastSecond;
    const char* outcome;
  };
  // The final count has no grace: 3 deaths win, 4 lose. 3 + 1 loses because deaths are read when
  // the second is over, not when the building falls. No total passes 8, so the half-second check
  // stays out of it.
  const std::vector<Case> cases = {{3, 0, "win"}, {4, 0, "lose"}, {3, 1, "lose"}, {0, 3, "win"}};
  for (const Case& c : cases) {
    level.killRestriction = 3;
    Build();
    rt->Step();
    controller->UnpauseCountDown();  // play begins: the countdown runs
    controller->killedNumber = c.deathsAtFall;

    // Two of three down: play goes on.
    buildings[0]->Get<BuildingHealth>()->isDead = true;
    buildings[1]->Get<BuildingHealth>()->isDead = true;
    controller->IsAllBuildingsDestroyed();
    EXPECT_FALSE(controller->isGameEnding);
    EXPECT_TRUE(ui->CountDownRunning());

    KillEveryBuilding();
    log->Clear();
    controller->IsAllBuildingsDestroyed();
    controller->IsAllBuildingsDestroyed();  // a second report changes nothing
    EXPECT_TRUE(controller->isGameEnding);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"pause-countdown"}));
    EXPECT_FALSE(ui->CountDownRunning());

    rt->StepSeconds(0.5);
    controller->killedNumber += c.deathsInLastSecond;
    rt->StepSeconds(0.45);
    EXPECT_TRUE(Outcomes().empty());
    rt->StepSeconds(0.1);
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{c.outcome}))
        << c.deathsAtFall << " + " << c.deathsInLastSecond << " deaths";
    log.reset();
    rt.reset();
    buildings.clear();
  }
}

TEST_F(OutcomeTest, CountdownRunsOutInTenthsAndLosesOnce) {
  level.countdownTime = 30;
  Build();
  rt->Step();
  controller->UnpauseCountDown();  // play begins: the countdown runs
  EXPECT_EQ(controller->countDownNum, 300);
  // 300 tenths minus 299 ticks leaves 1; the tick at 30 s brings 0 and the loss.
  rt->StepSeconds(29.95);
  EXPECT_EQ(controller->countDownNum, 1);
  EXPECT_TRUE(Outcomes().empty());
  rt->StepSeconds(0.1);
  EXPECT_EQ(controller->countDownNum, 0);
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"lose"}));
  EXPECT_TRUE(controller->isGameEnding);
  rt->StepSeconds(3.0);
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"lose"}));
}

TEST_F(OutcomeTest, CountdownCannotEndALevelWhoseEndHasBegun) {
  level.countdownTime = 30;
  Build();
  rt->Step();
  // Three tenths run out well inside the one second before the building outcome, which is what
  // lets the two ends overlap.
  controller->countDownNum = 3;
  KillEveryBuilding();
  controller->IsAllBuildingsDestroyed();
  // Even a countdown resumed during the last second runs out without deciding anything.
  controller->UnpauseCountDown();
  EXPECT_TRUE(ui->CountDownRunning());
  rt->StepSeconds(0.5);
  EXPECT_EQ(controller->countDownNum, 0);
  EXPECT_TRUE(Outcomes().empty());
  rt->StepSeconds(0.6);
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"win"}));
}

TEST_F(OutcomeTest, PausedCountdownKeepsItsTime) {
  Build();
  rt->Step();
  rt->StepSeconds(1.0);
  controller->PauseCountDown();
  const int left = controller->countDownNum;
  rt->StepSeconds(2.0);
  EXPECT_EQ(controller->countDownNum, left);
  controller->UnpauseCountDown();
  controller->UnpauseCountDown();  // still one clock
  rt->StepSeconds(1.0);
  // A second clock would take about 20 tenths in this second instead of 10. The tolerance of 1
  // allows for a tick at the edge.
  EXPECT_NEAR(controller->countDownNum, left - 10, 1);
}

TEST_F(OutcomeTest, AlertRaisesAreClampedAndResetTheDecayBonus) {
  struct Case {
    int from;
    int value;
    int to;
    const char* announced;
  };
  // 95 + 10 is cut to 100 and 3 - 5 is held at 0. The flag tells whether the value was above zero,
  // so a change of 0 is announced as false, yet it still resets the bonus.
  const std::vector<Case> cases = {{95, 10, 100, "alert 100,true"},
                                   {3, -5, 0, "alert 0,false"},
                                   {40, 0, 40, "alert 40,false"},
                                   {0, 5, 5, "alert 5,true"}};
  Build();
  rt->Step();
  rt->StepSeconds(2.5);
  for (const Case& c : cases) {
    InLevelController::SetAlertLevel(c.from);
    controller->decreaseAlertLevelBonus = 8;
    log->Clear();
    // Both watchers and the bomb squad raise it through their events.
    if (c.value == 10) {
      RayTest::OnAlertLevelChanged.Raise(c.value);
    } else {
      PTUSpecialCrowd::OnAlertLevelChanged.Raise(c.value);
    }
    EXPECT_EQ(InLevelController::alertLevel(), c.to);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{c.announced}));
    EXPECT_EQ(controller->decreaseAlertLevelBonus, 0);
    EXPECT_EQ(controller->lastTimeSinceAlertLevelRaised, 2) << "whole seconds of real time";
  }
}

TEST_F(OutcomeTest, SirenSoundsOnceWhileItPlays) {
  Build(DefaultBuildings(), [](InLevelController&) {});
  SoundPlayer& shouts = rt->CreateObject("Shouts").Add<SoundPlayer>();
  controller->oneShotPlayer = shouts.HandleAs<SoundPlayer>();
  rt->Step();
  QuietBackground();

  Script({1});  // which shout
  controller->OnAlertLevelChanged(10);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  EXPECT_TRUE(siren->IsPlaying());
  EXPECT_TRUE(shouts.IsPlaying());

  // This draw must stay queued: the playing siren suppresses the shout, while the alert level
  // still rises from 10 to 20.
  Script({0});
  controller->OnAlertLevelChanged(10);
  EXPECT_EQ(Random::ScriptedLeft(), 1u) << "no second shout over the siren";
  EXPECT_EQ(InLevelController::alertLevel(), 20);
  Random::ClearScript();
}

TEST_F(OutcomeTest, DecayStepNeverGoesBelowZero) {
  Build();
  // Queued before the first frame, because the decay draws its first wait there.
  Script({2});  // the decay's first wait
  rt->Step();
  InLevelController::SetAlertLevel(1);
  Script({2, 9});  // lower by 2, then wait 9 s
  // 1 - 2 is held at 0. The test ends near 2.1 s, before the three-second arrivals could take a
  // scripted draw.
  rt->StepSeconds(1.9);
  EXPECT_TRUE(log->Starting("alert-decay").empty());
  rt->StepSeconds(0.2);
  EXPECT_EQ(log->Starting("alert-decay"), (std::vector<std::string>{"alert-decay 0"}));
  EXPECT_EQ(InLevelController::alertLevel(), 0);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

TEST_F(OutcomeTest, DecayQuickensOnceTenSecondsOfRealTimePassWithoutARaise) {
  Build();
  Script({9});  // the decay's first wait
  rt->Step();
  // QuietBackground would not do here, as it would stop the decay sequence as well.
  controller->CancelAllSchedules();  // keep the arrivals' draws out of the script
  controller->OnAlertLevelChanged(50);
  EXPECT_EQ(controller->lastTimeSinceAlertLevelRaised, 0);

  // Ten seconds of pause: real time runs on, the decay waits.
  rt->SetTimeScale(0.f);
  rt->StepFrames(600);
  EXPECT_TRUE(log->Starting("alert-decay").empty());
  rt->SetTimeScale(1.f);

  // Step 1 at game 9 s (real 19 s): lowered by 1, and the bonus starts (19 - 0 > 10).
  // Step 2 two seconds later: lowered by 1 + 4. Then a raise resets the bonus.
  Script({1, 2, 1, 9, 1, 9});
  rt->StepSeconds(9.05);
  EXPECT_EQ(controller->decreaseAlertLevelBonus, 4);
  rt->StepSeconds(2.0);
  EXPECT_EQ(controller->decreaseAlertLevelBonus, 8);
  // 44 + 1 is 45, and the next step lowers it by 1 without a bonus, which is why 44 is logged
  // twice.
  controller->OnAlertLevelChanged(1);
  EXPECT_EQ(controller->lastTimeSinceAlertLevelRaised, 21);
  rt->StepSeconds(9.0);
  EXPECT_EQ(log->Starting("alert-decay"),
            (std::vector<std::string>{"alert-decay 49", "alert-decay 44", "alert-decay 44"}));
  EXPECT_EQ(controller->decreaseAlertLevelBonus, 0) << "30 - 21 is not more than 10";
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

TEST_F(OutcomeTest, WantedTargetsDeathPaysTheRewardAtOnce) {
  level.wantedReward = 300;
  level.defaultMoney = 1000;
  Build(DefaultBuildings(), [](InLevelController& c) {
    c.targetCrowdTemplate = CrowdTemplate<RecordingTarget>("Target");
  });
  rt->Step();
  EXPECT_EQ(controller->currentCivilianCount, 1);
  log->Clear();
  TargetCrowd::OnTargetDeath.Raise();
  EXPECT_EQ(controller->money, 1300);
  // Both lines come from the event alone, with no frame in between. There is no "tag" line
  // although the civilian count falls, just as for other deaths.
  EXPECT_EQ(log->Lines(), (std::vector<std::string>{"balance $1,300", "reward 300,2"}));
  EXPECT_EQ(controller->currentCivilianCount, 0);
}

}  // namespace
}  // namespace level_test
