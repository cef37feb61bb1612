#include <gtest/gtest.h>

#include "core/Runtime.h"
#include "render/Animator.h"
#include "render/SpriteRenderer.h"

namespace {

// The walking look of the spy and of every person in the city.
class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest() {
    SceneObject& root = runtime_.CreateObject("PlayerSpy");
    SceneObject& look = runtime_.CreateObject("Look", &root);
    sprite_ = &look.Add<SpriteRenderer>(Sprite("spy/stand"));
    animator_ = &look.Add<Animator>(AnimationController::WalkCycle(
        {"spy/stand"}, {"spy/walk0", "spy/walk1", "spy/walk2"}, 10.f, 0.01f));
    runtime_.Step(0.01);
  }

  Runtime runtime_;
  SpriteRenderer* sprite_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, WalksWhileSpeedIsAboveTheThresholdAndStandsOtherwise) {
  struct Case {
    float speed;
    const char* state;
  } cases[] = {{0.f, "Stand"},   {0.01f, "Stand"}, {0.011f, "Walk"}, {3.f, "Walk"},
               {0.01f, "Stand"}, {2.f, "Walk"},    {0.f, "Stand"}};
  for (const Case& c : cases) {
    animator_->SetFloat("Speed", c.speed);
    runtime_.Step(0.01);
    EXPECT_EQ(animator_->CurrentState(), c.state) << "at speed " << c.speed;
  }
  EXPECT_EQ(sprite_->sprite, Sprite("spy/stand"));
}

TEST_F(AnimatorTest, FramesAdvanceAtTheFrameRateAndRestartOnAStateChange) {
  animator_->SetFloat("Speed", 1.f);
  runtime_.Step(0.01);  // the change to Walk shows its first frame
  EXPECT_EQ(sprite_->sprite, Sprite("spy/walk0"));
  runtime_.Step(0.1);  // 10 frames per second
  EXPECT_EQ(sprite_->sprite, Sprite("spy/walk1"));
  runtime_.Step(0.1);
  EXPECT_EQ(sprite_->sprite, Sprite("spy/walk2"));
  runtime_.Step(0.1);
  EXPECT_EQ(sprite_->sprite, Sprite("spy/walk0"));  // loops

  animator_->SetFloat("Speed", 0.f);
  runtime_.Step(0.01);
  EXPECT_EQ(sprite_->sprite, Sprite("spy/stand"));
  animator_->SetFloat("Speed", 1.f);
  runtime_.Step(0.01);
  EXPECT_EQ(sprite_->sprite, Sprite("spy/walk0"));
}

TEST_F(AnimatorTest, APausedGameHoldsTheFrameAndUnknownNamesAreHarmless) {
  animator_->SetFloat("Speed", 1.f);
  runtime_.Step(0.01);
  runtime_.SetTimeScale(0.f);
  runtime_.StepFrames(30);
  EXPECT_EQ(sprite_->sprite, Sprite("spy/walk0"));
  EXPECT_FLOAT_EQ(animator_->GetFloat("Nothing"), 0.f);
  EXPECT_FALSE(animator_->Play("Fly"));
  EXPECT_TRUE(animator_->Play("Stand"));
  EXPECT_EQ(sprite_->sprite, Sprite("spy/stand"));
}

TEST(AnimatorTarget, AnAnimatorWithoutASpriteRendererDoesNothing) {
  Runtime runtime;
  Animator& animator =
      runtime.CreateObject("Empty").Add<Animator>(AnimationController::WalkCycle({"a"}, {"b"}));
  animator.SetFloat("Speed", 1.f);
  runtime.StepFrames(3);
  EXPECT_EQ(animator.CurrentState(), "Walk");
}

}  // namespace
