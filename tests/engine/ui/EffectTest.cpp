/*
 * Plays the dissolve and transition effects in steps of 0.1 s and checks the amount they have
 * reached. A dissolve runs from 0 to 1; a transition rises to 1 when showing and falls from 1 when
 * hiding. The tests also interrupt effects, because stopping, resetting and setting the amount
 * each leave a different value behind.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "ui/DissolveEffect.h"
#include "ui/TransitionEffect.h"

namespace {

class EffectTest : public UITest {
 protected:
  void Seconds(double s) { runtime_.StepSeconds(s, 0.1); }
};

TEST_F(EffectTest, DissolvePlaysFromTheStartOverItsDuration) {
  DissolveEffect& dissolve = ui::CreateRect(*canvas_, "Photo").Add<DissolveEffect>();
  dissolve.duration = 1.f;
  // A leftover amount, so that the 0 after Play proves a restart.
  dissolve.SetAmount(0.7f);
  dissolve.Play();
  EXPECT_FLOAT_EQ(dissolve.Amount(), 0.f);
  Seconds(0.5);
  EXPECT_NEAR(dissolve.Amount(), 0.5f, 0.02f);
  // Goes 0.1 s past the duration: the amount must stop at exactly 1.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(dissolve.Amount(), 1.f);
  EXPECT_FALSE(dissolve.IsPlaying());

  // Playing again starts over; stopping goes back to the whole picture.
  dissolve.Play();
  Seconds(0.3);
  dissolve.Stop();
  EXPECT_FLOAT_EQ(dissolve.Amount(), 0.f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(dissolve.Amount(), 0.f);
}

TEST_F(EffectTest, DissolveFollowsGameTimeUnlessToldOtherwise) {
  DissolveEffect& dissolve = ui::CreateRect(*canvas_, "Photo").Add<DissolveEffect>();
  dissolve.Play();
  runtime_.SetTimeScale(0.f);  // paused
  runtime_.StepFrames(10, 0.1);
  EXPECT_FLOAT_EQ(dissolve.Amount(), 0.f);
  dissolve.ignoreTimeScale = true;
  // The duration is left at its default; half the amount after 0.5 s means that it is one second.
  runtime_.StepFrames(5, 0.1);
  EXPECT_NEAR(dissolve.Amount(), 0.5f, 0.02f);
}

TEST_F(EffectTest, TransitionShowsAndHidesFromTheirStarts) {
  TransitionEffect& effect = ui::CreateRect(*canvas_, "Coins").Add<TransitionEffect>();
  effect.duration = 1.f;
  EXPECT_FLOAT_EQ(effect.Amount(), 1.f);  // shown until told otherwise
  effect.Show();
  EXPECT_FLOAT_EQ(effect.Amount(), 0.f);
  Seconds(0.5);
  EXPECT_NEAR(effect.Amount(), 0.5f, 0.02f);
  effect.Hide();
  EXPECT_FLOAT_EQ(effect.Amount(), 1.f);
  Seconds(0.2);
  EXPECT_NEAR(effect.Amount(), 0.8f, 0.02f);
  // Stopping a transition keeps the amount where it is, whereas stopping a dissolve returns it to
  // 0.
  effect.Stop();
  Seconds(0.5);
  EXPECT_NEAR(effect.Amount(), 0.8f, 0.02f);
  effect.Reset();
  EXPECT_FLOAT_EQ(effect.Amount(), 1.f);  // the start of the hide animation
  // Reset rewinds without playing, so the amount must not fall again.
  Seconds(2.0);
  EXPECT_FLOAT_EQ(effect.Amount(), 1.f);
}

}  // namespace

namespace {

// The target's photo: dissolve the old picture, then show the new one whole while the effect
// would still be running.
TEST_F(EffectTest, SettingTheAmountTakesOverFromAPlayingEffect) {
  DissolveEffect& dissolve = ui::CreateRect(*canvas_, "Photo").Add<DissolveEffect>();
  dissolve.duration = 1.f;
  dissolve.Play();
  Seconds(0.5);
  dissolve.SetAmount(0.f);
  // Had the effect kept running, it would reach 1 by now.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(dissolve.Amount(), 0.f);
  EXPECT_FALSE(dissolve.IsPlaying());
}

}  // namespace
