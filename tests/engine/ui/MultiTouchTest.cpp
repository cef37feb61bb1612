#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "ui/Button.h"
#include "ui/Joystick.h"

namespace {

// Two thumbs on one screen: a fixed joystick on the left, a button on the right, each finger its
// own pointer as the window reports them.
class MultiTouchTest : public UITest {
 protected:
  static constexpr PointerId kThumb = 1;
  static constexpr PointerId kFinger = 2;

  MultiTouchTest()
      : button_(ui::CreateButton(*canvas_, "Plant", "", "", {600.f, -200.f}, {200.f, 200.f},
                                 [this] { ++clicks_; })) {
    SceneObject& area = ui::CreateRect(*canvas_, "JoystickArea", {-500.f, 0.f}, {800.f, 1000.f});
    joystick_ = &area.Add<Joystick>();
    joystick_->mode = JoystickMode::Fixed;
    joystick_->acceptKeys = false;
    SceneObject& base = ui::CreateRect(area, "Background", {}, {200.f, 200.f});
    joystick_->background = base.Get<UIRect>()->HandleAs<UIRect>();
  }

  Vec2 Stick() { return DevicePointOf(*joystick_->background.Get()); }
  Vec2 ButtonCentre() { return DevicePointOf(*button_.Object().Get<UIRect>()); }

  void Down(PointerId id, Vec2 at) { Input::Get().PressPointer(id, at); }
  void Move(PointerId id, Vec2 to) { Input::Get().MovePointer(id, to); }
  void Up(PointerId id) { Input::Get().ReleasePointer(id); }

  int clicks_ = 0;
  Button& button_;
  Joystick* joystick_ = nullptr;
};

TEST_F(MultiTouchTest, TheJoystickSteersWhileAnotherFingerPressesTheButton) {
  Down(kThumb, Stick());
  Frame();
  Move(kThumb, Stick() + Vec2{100.f, 0.f});  // full right
  Frame();
  EXPECT_NEAR(joystick_->Direction().x, 1.f, 1e-3f);

  Down(kFinger, ButtonCentre());
  Move(kThumb, Stick() + Vec2{0.f, -100.f});  // the thumb keeps moving: up
  Frame();
  EXPECT_TRUE(button_.IsPressed());
  EXPECT_NEAR(joystick_->Direction().y, 1.f, 1e-3f);
  EXPECT_EQ(System().PressedWidget(kThumb), joystick_);
  EXPECT_EQ(System().PressedWidget(kFinger), &button_);

  Up(kFinger);
  Frame();
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(joystick_->IsDragging()) << "lifting the other finger let go of the joystick";
  EXPECT_NEAR(joystick_->Direction().y, 1.f, 1e-3f);

  Up(kThumb);
  Frame();
  EXPECT_FALSE(joystick_->IsDragging());
  EXPECT_EQ(joystick_->Direction(), Vec2{});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(MultiTouchTest, ASecondFingerOnTheJoystickDoesNotTakeIt) {
  Down(kThumb, Stick());
  Move(kThumb, Stick() + Vec2{-100.f, 0.f});
  Frame();
  Frame();
  ASSERT_NEAR(joystick_->Direction().x, -1.f, 1e-3f);

  Down(kFinger, Stick() + Vec2{100.f, 0.f});
  Frame();
  Move(kFinger, Stick() + Vec2{0.f, 100.f});
  Frame();
  EXPECT_NEAR(joystick_->Direction().x, -1.f, 1e-3f);
  EXPECT_EQ(System().PressedWidget(kFinger), nullptr);

  // Lifting the intruder changes nothing; the thumb still steers.
  Up(kFinger);
  Frame();
  EXPECT_TRUE(joystick_->IsDragging());
  Move(kThumb, Stick() + Vec2{0.f, 100.f});
  Frame();
  EXPECT_NEAR(joystick_->Direction().y, -1.f, 1e-3f);
}

TEST_F(MultiTouchTest, AFingerThatSlidesOffTheButtonDoesNotPressIt) {
  Down(kFinger, ButtonCentre());
  Frame();
  EXPECT_TRUE(button_.IsHeldOver());
  EXPECT_EQ(button_.FeedbackTint(), button_.pressedTint);

  Move(kFinger, ButtonCentre() + Vec2{0.f, -400.f});
  Frame();
  EXPECT_TRUE(button_.IsPressed());
  EXPECT_FALSE(button_.IsHeldOver());
  EXPECT_EQ(button_.FeedbackTint(), Color::White()) << "off the button it no longer looks held";
  Up(kFinger);
  Frame();
  EXPECT_EQ(clicks_, 0);

  // Sliding back on before lifting is a press after all.
  Down(kFinger, ButtonCentre());
  Frame();
  Move(kFinger, ButtonCentre() + Vec2{0.f, -400.f});
  Frame();
  Move(kFinger, ButtonCentre());
  Frame();
  Up(kFinger);
  Frame();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(MultiTouchTest, TouchesTakenAwayByTheSystemClickNothing) {
  Down(kThumb, Stick());
  Move(kThumb, Stick() + Vec2{100.f, 0.f});
  Down(kFinger, ButtonCentre());
  Frame();
  Frame();
  ASSERT_TRUE(button_.IsPressed());

  Input::Get().CancelPointers();  // the app went to the background
  Frame();
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(button_.IsPressed());
  EXPECT_FALSE(joystick_->IsDragging());
  EXPECT_EQ(joystick_->Direction(), Vec2{});
  EXPECT_TRUE(Input::Get().Pointers().empty());
}

TEST_F(MultiTouchTest, ATapBetweenTwoFramesStillClicks) {
  Down(kFinger, ButtonCentre());
  Up(kFinger);
  Frame();
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_.IsPressed());
}

// The primary pointer (the fields for code that reads one pointer) is the one that went down
// while nothing else was held; the mouse is that pointer while no finger touches.
TEST(InputPointers, ThePrimaryPointerIsTheFirstToGoDown) {
  Input input;
  input.MovePointer({5.f, 5.f});
  EXPECT_EQ(input.PrimaryPointer(), Input::kMouse);
  EXPECT_EQ(input.pointerPosition, Vec2(5.f, 5.f));

  input.PressPointer(7, {10.f, 10.f});
  input.PressPointer(8, {90.f, 90.f});
  EXPECT_EQ(input.PrimaryPointer(), 7);
  EXPECT_EQ(input.pointerPosition, Vec2(10.f, 10.f));
  EXPECT_TRUE(input.pointerPressed);
  input.EndFrame();
  input.MovePointer(8, {80.f, 80.f});
  EXPECT_EQ(input.pointerPosition, Vec2(10.f, 10.f));
  input.ReleasePointer(7);
  EXPECT_TRUE(input.pointerReleased);
  EXPECT_FALSE(input.pointerDown);
  input.EndFrame();

  // Finger 8 still holds: a new finger is not primary; finger 7 is gone, the mouse is primary.
  EXPECT_EQ(input.FindPointer(7), nullptr);
  EXPECT_EQ(input.PrimaryPointer(), Input::kMouse);
  input.PressPointer(9, {1.f, 1.f});
  EXPECT_EQ(input.PrimaryPointer(), Input::kMouse);
  EXPECT_FALSE(input.pointerDown);
  ASSERT_EQ(input.Pointers().size(), 3u);  // the mouse, 8, 9 in the order they came
  EXPECT_EQ(input.Pointers()[1].id, 8);
}

}  // namespace
