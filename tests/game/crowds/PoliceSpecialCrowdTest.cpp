/*
 * Checks the search light of PoliceSpecialCrowd in game time. A hurt officer raises one static
 * event, the officers listening at that moment light up, and the light goes out ten seconds after
 * the first hurt. The tests spawn officers, step one frame, note the start time and then look at
 * the lights on both sides of the deadline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CrowdTestScene.h"

namespace {

class PoliceSpecialCrowdTest : public CrowdTestScene {
 protected:
  static bool LightOn(const PoliceSpecialCrowd& police) {
    return police.searchLight.Get()->ActiveSelf();
  }
  float Now() const { return rt->GetTime().time; }
  // Steps up to an absolute time, so calls with the same start do not add up: 9.9 and then 10.1
  // runs only 0.2 s the second time.
  void RunUntil(float from, float seconds) { rt->StepSeconds(from + seconds - Now()); }
};

TEST_F(PoliceSpecialCrowdTest, OneBlastOverThreeOfficersLightsEveryOneForTenSeconds) {
  std::vector<PoliceSpecialCrowd*> police;
  for (int i = 0; i < 4; ++i) {
    police.push_back(&Spawn<PoliceSpecialCrowd>(PoliceTemplate(), {i * 5.f, 0.f}));
  }
  rt->StepFrames(1);
  EventLog<> raised(PoliceSpecialCrowd::OnTurnOnSearchLightEvent);

  const float t0 = Now();
  // The fourth officer is left out, so its light can only come from the others' events.
  for (int i = 0; i < 3; ++i) police[static_cast<std::size_t>(i)]->HPController(50, 2);
  EXPECT_EQ(raised.calls.size(), 3u);
  for (PoliceSpecialCrowd* p : police) EXPECT_TRUE(LightOn(*p));  // the unhurt one too

  RunUntil(t0, 9.9f);
  for (PoliceSpecialCrowd* p : police) EXPECT_TRUE(LightOn(*p));
  RunUntil(t0, 10.1f);
  for (PoliceSpecialCrowd* p : police) EXPECT_FALSE(LightOn(*p));
}

TEST_F(PoliceSpecialCrowdTest, ALaterHurtDoesNotLengthenTheLight) {
  PoliceSpecialCrowd& police = Spawn<PoliceSpecialCrowd>(PoliceTemplate());
  rt->StepFrames(1);
  const float t0 = Now();
  police.HPController(10, 2);
  RunUntil(t0, 6.f);
  police.HPController(10, 2);
  EXPECT_TRUE(LightOn(police));
  RunUntil(t0, 9.9f);
  EXPECT_TRUE(LightOn(police));
  RunUntil(t0, 10.1f);
  // Only 4.1 s have passed since the second hurt, so a restarted timer would still show light
  // here.
  EXPECT_FALSE(LightOn(police));
  // The switch-off that the second hurt scheduled finds the light off and leaves it off.
  while (Now() < t0 + 17.f) {
    // Runs past 6 + 10 = 16 s, when the second hurt's switch-off falls due.
    rt->StepFrames(1);
    ASSERT_FALSE(LightOn(police)) << "at " << Now() - t0 << " s";
  }
}

TEST_F(PoliceSpecialCrowdTest, AnOfficerWhoArrivesAfterTheHurtKeepsItsLightOff) {
  PoliceSpecialCrowd& hurt = Spawn<PoliceSpecialCrowd>(PoliceTemplate());
  rt->StepFrames(1);
  const float t0 = Now();
  hurt.HPController(10, 2);
  RunUntil(t0, 1.f);
  PoliceSpecialCrowd& late = Spawn<PoliceSpecialCrowd>(PoliceTemplate(), {3.f, 0.f});
  RunUntil(t0, 5.f);
  EXPECT_TRUE(LightOn(hurt));
  EXPECT_FALSE(LightOn(late));

  // An officer that dies stops listening once it is gone.
  late.HPController(500, 2);
  // Even the fatal hurt raises the event, and the officer hears its own.
  EXPECT_TRUE(LightOn(late));
  rt->StepSeconds(1.0);
  // The one handler left belongs to the first officer.
  EXPECT_EQ(PoliceSpecialCrowd::OnTurnOnSearchLightEvent.HandlerCount(), 1u);
}

}  // namespace
