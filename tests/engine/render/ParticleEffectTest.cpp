/*
 * Steps a headless runtime by hand and checks what a particle effect holds after a known stretch
 * of virtual time: its count, sizes, velocities and whether it plays. Tests set the effect's
 * fields between creating it and the first step, since nothing is emitted before that step. One
 * helper supplies a quiet, seeded effect and another advances the clock. The last test uses a
 * rendering fixture instead and reads pixels from a drawn frame.
 */
#include <gtest/gtest.h>

#include "HeadlessRenderFixture.h"
#include "core/Random.h"
#include "render/ParticleEffect.h"
#include "render/ParticleSystem.h"

namespace {

// Particle effects run headless as plain state, on the virtual clock.
class ParticleEffectTest : public testing::Test {
 protected:
  // Continuous emission is off, so a test's own bursts account for all particles unless it sets a
  // rate. The caller may still change fields on the returned effect until the next step.
  ParticleEffect& AddEffect(bool playOnAwake = true) {
    SceneObject& object = runtime_.CreateObject("Effect");
    ParticleEffect& effect = object.Add<ParticleEffect>();
    effect.playOnAwake = playOnAwake;
    effect.rateOverTime = 0.f;
    effect.startLifetime = 0.5f;
    effect.duration = 1.f;
    effect.randomSeed = 7;
    return effect;
  }
  void Seconds(double s) { runtime_.StepSeconds(s, 0.01); }

  Runtime runtime_;
};

TEST_F(ParticleEffectTest, ABurstLivesForItsLifetimeThenTheEffectEnds) {
  ParticleEffect& effect = AddEffect();
  // A burst is time, particle count, repeats and the interval between them: here 12 particles at 0
  // s, once.
  effect.bursts = {{0.f, 12, 1, 0.f}};
  EXPECT_FALSE(effect.IsPlaying());  // it starts with its first frame

  runtime_.Step(0.01);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.ParticleCount(), 12);
  // With the first step this makes 0.46 s, just short of the 0.5 s lifetime.
  Seconds(0.45);
  EXPECT_EQ(effect.ParticleCount(), 12);
  Seconds(0.1);  // past 0.5 s of life
  EXPECT_EQ(effect.ParticleCount(), 0);
  EXPECT_TRUE(effect.IsPlaying());  // its cycle is not over yet
  Seconds(0.5);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_FALSE(effect.IsAlive());
}

TEST_F(ParticleEffectTest, RepeatedBurstsAndARateEmitOnTime) {
  ParticleEffect& effect = AddEffect();
  // Outlasts the 1.5 s the test runs, so the live count equals the total emitted.
  effect.startLifetime = 10.f;
  effect.bursts = {{0.2f, 5, 3, 0.1f}};  // at 0.2, 0.3 and 0.4 s
  effect.rateOverTime = 20.f;
  effect.maxParticles = 1000;
  Seconds(0.25);
  EXPECT_EQ(effect.ParticleCount(), 5 + 5);  // one burst, 0.25 s at 20 per second
  Seconds(0.25);
  EXPECT_EQ(effect.ParticleCount(), 15 + 10);
  Seconds(1.0);  // the cycle ended at 1 s: no more emission
  EXPECT_EQ(effect.ParticleCount(), 15 + 20);
  EXPECT_FALSE(effect.IsEmitting());
}

TEST_F(ParticleEffectTest, ALoopingEffectEmitsEachCycleUntilStopped) {
  ParticleEffect& effect = AddEffect();
  effect.loop = true;
  effect.startLifetime = 100.f;
  effect.bursts = {{0.f, 3, 1, 0.f}};
  Seconds(2.5);
  EXPECT_EQ(effect.ParticleCount(), 9);  // cycles starting at 0, 1 and 2 s
  effect.Stop();
  EXPECT_FALSE(effect.IsPlaying());
  Seconds(1.0);
  EXPECT_EQ(effect.ParticleCount(), 9);  // live particles stay after Stop
  // Passing true removes the live particles too, which a plain stop leaves.
  effect.Stop(true);
  EXPECT_EQ(effect.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, StartSizeSetRightAfterCreationShapesTheFirstParticles) {
  // The bomb range flash: created, then given its radius before its first frame.
  ParticleEffect& effect = AddEffect();
  effect.bursts = {{0.f, 4, 1, 0.f}};
  effect.startSize = 3.5f;
  effect.endSizeFactor = 2.f;
  runtime_.Step(0.01);
  ASSERT_EQ(effect.ParticleCount(), 4);
  for (const Particle& p : effect.Particles()) EXPECT_FLOAT_EQ(p.startSize, 3.5f);
  // At an age of 0.26 s the factor is 1 + 0.52, giving 5.32 against the expected 5.25; the
  // tolerance of 0.1 absorbs that extra step.
  Seconds(0.25);  // half their life: halfway to twice the size
  for (const Particle& p : effect.Particles()) EXPECT_NEAR(p.size, 3.5f * 1.5f, 0.1f);
}

TEST_F(ParticleEffectTest, PlayStartsAStoppedEffectAndAPausedGameHoldsIt) {
  ParticleEffect& effect = AddEffect(false);
  effect.bursts = {{0.f, 2, 1, 0.f}};
  Seconds(0.2);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_EQ(effect.ParticleCount(), 0);
  effect.Play();
  // Play was already called, yet the burst must wait until time moves again.
  runtime_.SetTimeScale(0.f);
  runtime_.StepFrames(10);
  EXPECT_EQ(effect.ParticleCount(), 0);
  runtime_.SetTimeScale(1.f);
  runtime_.Step(0.01);
  EXPECT_EQ(effect.ParticleCount(), 2);
  const Vec2 before = effect.Particles()[0].position;
  runtime_.SetTimeScale(0.f);
  runtime_.StepFrames(10);
  EXPECT_EQ(effect.Particles()[0].position, before);
}

TEST_F(ParticleEffectTest, SameSeedSameParticlesAndTheEngineRandomIsUntouched) {
  ParticleEffect& a = AddEffect();
  ParticleEffect& b = AddEffect();
  for (ParticleEffect* e : {&a, &b}) {
    e->bursts = {{0.f, 20, 1, 0.f}};
    // Ranges make speed and size vary by particle, so equal results depend on the seed both
    // effects share.
    e->startSpeed = {1.f, 5.f};
    e->startSize = {0.1f, 2.f};
  }
  // Queues one value in the shared generator; an effect drawing from it would use the value up.
  Random::ScriptInts({4});
  Seconds(0.1);
  ASSERT_EQ(a.ParticleCount(), 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
    EXPECT_EQ(a.Particles()[i].startSize, b.Particles()[i].startSize);
  }
  EXPECT_EQ(Random::ScriptedLeft(), 1u);  // the game's scripted draw is still there
  Random::ClearScript();
}

TEST_F(ParticleEffectTest, DeactivatingTheObjectClearsItAndReactivatingPlaysAgain) {
  ParticleEffect& effect = AddEffect();
  effect.bursts = {{0.f, 3, 1, 0.f}};
  runtime_.Step(0.01);
  EXPECT_EQ(effect.ParticleCount(), 3);
  effect.Object().SetActive(false);
  // Checked without a step in between: deactivation must take effect at once.
  EXPECT_EQ(effect.ParticleCount(), 0);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_EQ(runtime_.GetSystem<ParticleSystem>()->EffectCount(), 0u);
  effect.Object().SetActive(true);
  runtime_.Step(0.01);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.ParticleCount(), 3);
}

class ParticleDrawingTest : public HeadlessRenderTest {};

TEST_F(ParticleDrawingTest, ParticlesDrawWithTheirSpriteAndColour) {
  assets_.Square("particles/dot", "#ffffff");
  AddCamera();
  SceneObject& object = runtime_.CreateObject("Smoke");
  object.GetTransform().SetPosition({2.f, 0.f});
  ParticleEffect& effect = object.Add<ParticleEffect>();
  effect.rateOverTime = 0.f;
  effect.bursts = {{0.f, 1, 1, 0.f}};
  effect.startSpeed = 0.f;
  effect.startSize = 1.f;
  effect.startLifetime = 5.f;
  effect.startColor = {1.f, 0.5f, 0.f, 1.f};
  effect.endTint = Color::White();
  const PixelImage image = Frame();
  // Two units right of the centre at 160 is pixel 196, so a unit spans 18 pixels and the sprite
  // covers roughly 187 to 205, leaving the centre black.
  EXPECT_TRUE(Near(image.At(196, 90), {1.f, 0.5f, 0.f, 1.f}, 0.03f));
  EXPECT_TRUE(Near(image.At(160, 90), Color::Black()));
}

}  // namespace
