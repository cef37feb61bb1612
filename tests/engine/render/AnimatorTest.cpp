/*
 * Checks how an Animator picks a state from its controller's rules and puts that state's picture
 * into the SpriteRenderer on the same object. The tests set parameters by name, step the Runtime,
 * and read back the state and the sprite; a parameter acts on the next step, while Play acts at
 * once. The first tests use the walk cycle with its Speed parameter, the later ones a controller
 * with many rules and a change of controller on a live animator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    // The walk runs at 10 frames per second, and 0.01 is the speed that must be exceeded to leave
    // Stand.
    animator_ = &look.Add<Animator>(AnimationController::WalkCycle(
        {"spy/stand"}, {"spy/walk0", "spy/walk1", "spy/walk2"}, 10.f, 0.01f));
    runtime_.Step(0.01);
  }

  Runtime runtime_;
  SpriteRenderer* sprite_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, WalksWhileSpeedIsAboveTheThresholdAndStandsOtherwise) {
  // A speed equal to the threshold still stands: 0.01 gives Stand and 0.011 gives Walk. The second
  // 0.01 comes straight after walking, so the same limit holds on the way down.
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
  // 0.1 s at 10 frames per second is exactly one picture, so three such steps go from walk0
  // through walk1 and walk2 back to walk0.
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
  // Frames still run at time scale 0 but no game time passes, so the walk must stay on its first
  // picture.
  runtime_.SetTimeScale(0.f);
  runtime_.StepFrames(30);
  EXPECT_EQ(sprite_->sprite, Sprite("spy/walk0"));
  EXPECT_FLOAT_EQ(animator_->GetFloat("Nothing"), 0.f);
  // Play returns false for a state the controller lacks and leaves the current one alone. A known
  // state changes the sprite with no step in between, even while paused.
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
  // The rules are still followed; only the drawing has nowhere to go.
  EXPECT_EQ(animator.CurrentState(), "Walk");
}

// A controller whose rules read many parameters, each leading to a state of its own.
std::shared_ptr<AnimationController> ManyParameterController(int count) {
  auto c = std::make_shared<AnimationController>();
  c->states.push_back({"Idle", {Sprite("idle")}, 1.f, true});
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    c->states.push_back({"S" + n, {Sprite("s" + n)}, 1.f, true});
    // Rule i leads to state S<i> when p<i> passes 0.5: a value of 1 makes the change, and 0.25
    // leaves the animator in Idle.
    c->transitions.push_back({"", "S" + n, "p" + n, 0.5f, true});
  }
  return c;
}

TEST(AnimatorParameters, EveryParameterOfABigControllerDrivesItsRule) {
  // Covers the first and last of the seven parameters and two in the middle. Each round has a new
  // runtime, so no value set earlier can fire a rule.
  for (int which : {0, 3, 4, 6}) {
    Runtime runtime;
    SceneObject& o = runtime.CreateObject("Look");
    auto& sprite = o.Add<SpriteRenderer>(Sprite("idle"));
    auto& animator = o.Add<Animator>(ManyParameterController(7));
    animator.SetFloat("p" + std::to_string(which), 1.f);
    runtime.StepFrames(2);
    EXPECT_EQ(animator.CurrentState(), "S" + std::to_string(which));
    EXPECT_EQ(sprite.sprite, Sprite("s" + std::to_string(which)));
    EXPECT_FLOAT_EQ(animator.GetFloat("p" + std::to_string(which)), 1.f);
  }
}

TEST(AnimatorParameters, ValuesSurviveAChangeOfController) {
  Runtime runtime;
  SceneObject& o = runtime.CreateObject("Look");
  auto& sprite = o.Add<SpriteRenderer>(Sprite("idle"));
  auto& animator = o.Add<Animator>(ManyParameterController(5));
  // A value under a name the current controller does not use must be kept, because the next
  // controller reads it.
  animator.SetFloat("Speed", 2.f);  // not read by the first controller
  animator.SetFloat("p4", 0.25f);   // read by it, below its threshold
  runtime.StepFrames(2);
  EXPECT_EQ(animator.CurrentState(), "Idle");

  animator.controller = AnimationController::WalkCycle({"stand"}, {"walk"});
  // Asked before any step, so the value has to survive the swap itself.
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.f);
  runtime.StepFrames(2);
  EXPECT_EQ(animator.CurrentState(), "Walk");
  EXPECT_EQ(sprite.sprite, Sprite("walk"));
  EXPECT_FLOAT_EQ(animator.GetFloat("p4"), 0.25f);
  animator.SetFloat("Speed", 0.f);
  runtime.StepFrames(1);
  EXPECT_EQ(animator.CurrentState(), "Stand");

  // A look of the same shape: same state and frame numbers, other pictures.
  animator.controller = AnimationController::WalkCycle({"other_stand"}, {"other_walk"});
  runtime.StepFrames(1);
  EXPECT_EQ(animator.CurrentState(), "Stand");
  // State and frame number are unchanged here, so an animator that wrote the sprite only when one
  // of them changed would go on showing "stand".
  EXPECT_EQ(sprite.sprite, Sprite("other_stand"));
}

}  // namespace
