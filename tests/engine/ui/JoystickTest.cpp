/*
 * Checks how a joystick turns drags, keys and the gamepad stick into a direction of length at most
 * one with y up. The fixture builds an area, a base ring and a knob on the canvas of UITest, hands
 * the last two to the joystick and records each onMove report. Tests press and drag in device
 * pixels, where y points down, and compare both the current direction and the reported ones. Those
 * that need a base that stays put select the fixed mode first; the floating test relies on the
 * default mode.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "ui/Joystick.h"

namespace {

class JoystickTest : public UITest {
 protected:
  JoystickTest() {
    // The drag area covers the left half; the base ring (radius 100) sits in its lower left.
    SceneObject& area = ui::CreateRect(*canvas_, "JoystickArea");
    // With anchors from (0, 0) to (0.5, 1) and no size delta, the area is exactly the left half of
    // the canvas and follows its size.
    area_ = area.Get<UIRect>();
    area_->anchorMin = {0.f, 0.f};
    area_->anchorMax = {0.5f, 1.f};
    area_->sizeDelta = {};
    area_->SetAnchoredPosition({});
    joystick_ = &area.Add<Joystick>();
    SceneObject& base = ui::CreateRect(area, "Background", {-200.f, -200.f}, {200.f, 200.f});
    SceneObject& knob = ui::CreateRect(base, "Knob", {}, {80.f, 80.f});
    joystick_->background = base.Get<UIRect>()->HandleAs<UIRect>();
    joystick_->knob = knob.Get<UIRect>()->HandleAs<UIRect>();
    joystick_->onMove = [this](Vec2 d) { reports_.push_back(d); };
  }

  // Read from the ring's present rectangle, so in floating mode the answer changes once a press
  // has moved the base.
  Vec2 BaseCentre() { return DevicePointOf(*joystick_->background.Get()); }

  UIRect* area_ = nullptr;
  Joystick* joystick_ = nullptr;
  std::vector<Vec2> reports_;
};

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(JoystickTest, DragsGiveDirectionsWithYUp) {
  joystick_->mode = JoystickMode::Fixed;
  struct Case {
    Vec2 offset;  // device pixels from the base centre (y down)
    Vec2 direction;
  };
  const float r = 100.f;
  // Past the ring the offset is cut to length one: 300 pixels down gives (0, -1), and (200, -200)
  // gives the unit diagonal (0.707, 0.707). Inside it the offset is divided by the radius, so 50
  // pixels left gives -0.5.
  for (const Case& c : {Case{{r, 0.f}, {1.f, 0.f}}, Case{{0.f, -r}, {0.f, 1.f}},
                        Case{{-r * 0.5f, 0.f}, {-0.5f, 0.f}}, Case{{0.f, 3.f * r}, {0.f, -1.f}},
                        Case{{2.f * r, -2.f * r}, {0.70710678f, 0.70710678f}}}) {
    const Vec2 centre = BaseCentre();
    Press(centre);
    Drag(centre + c.offset);
    ExpectNear(joystick_->Direction(), c.direction);
    ExpectNear(reports_.back(), c.direction);
    Release();
    ExpectNear(joystick_->Direction(), {});
  }
}

TEST_F(JoystickTest, TheKnobFollowsTheThumbWithinTheRing) {
  joystick_->mode = JoystickMode::Fixed;
  Press(BaseCentre());
  Drag(BaseCentre() + Vec2{500.f, 0.f});
  ExpectNear(joystick_->knob->AnchoredPosition(), {100.f, 0.f});
  Release();
  ExpectNear(joystick_->knob->AnchoredPosition(), {});
}

TEST_F(JoystickTest, AFloatingBaseJumpsToTheThumbAndGoesBack) {
  const Vec2 rest = joystick_->background->AnchoredPosition();
  // The middle of the area is away from the resting base, so the base has to move for its centre
  // to match the touch.
  const Vec2 touch = DevicePointOf(*area_, {0.5f, 0.5f});
  Press(touch);
  ExpectNear(BaseCentre(), touch);
  ExpectNear(joystick_->Direction(), {});
  Drag(touch + Vec2{0.f, 50.f});
  ExpectNear(joystick_->Direction(), {0.f, -0.5f});
  Release();
  ExpectNear(joystick_->background->AnchoredPosition(), rest);
}

TEST_F(JoystickTest, PressesOutsideTheAreaDoNotSteer) {
  // The area is half the canvas wide, so 1.5 of its width is three quarters across the screen.
  Press(DevicePointOf(*area_, {1.5f, 0.5f}));
  Drag(DevicePointOf(*area_, {1.6f, 0.5f}));
  ExpectNear(joystick_->Direction(), {});
  Release();
}

TEST_F(JoystickTest, KeysAndTheGamepadSteerWhenNoThumbDoes) {
  Input::Get().SetKey(Key::Up, true);
  Input::Get().SetKey(Key::Right, true);
  Frame();
  // Two keys together give a diagonal of length one, not (1, 1).
  ExpectNear(joystick_->Direction(), {0.70710678f, 0.70710678f});
  Input::Get().SetKey(Key::Up, false);
  Input::Get().SetKey(Key::Right, false);
  Input::Get().gamepadStick = {-0.5f, 0.f};
  Frame();
  ExpectNear(joystick_->Direction(), {-0.5f, 0.f});
  Input::Get().gamepadStick = {};
  Frame();
  ExpectNear(joystick_->Direction(), {});
}

TEST_F(JoystickTest, ReportsEveryFrameAndZeroWhileUnusable) {
  joystick_->mode = JoystickMode::Fixed;
  Frame();
  Frame();
  EXPECT_EQ(reports_.size(), 2u);
  Press(BaseCentre());
  Drag(BaseCentre() + Vec2{100.f, 0.f});
  joystick_->interactable = false;  // planting: the spy stands still
  Input::Get().SetKey(Key::Left, true);
  Frame();
  ExpectNear(reports_.back(), {});
  EXPECT_FALSE(joystick_->IsDragging());
  joystick_->interactable = true;
  Frame();
  ExpectNear(reports_.back(), {-1.f, 0.f});  // the held press was dropped; the key steers
  Input::Get().SetKey(Key::Left, false);
  Release();
}

TEST_F(JoystickTest, SmallDirectionsInsideTheDeadZoneAreZero) {
  joystick_->mode = JoystickMode::Fixed;
  joystick_->deadZone = 0.2f;
  Press(BaseCentre());
  // 10 of 100 pixels is 0.1, under the zone of 0.2, so it reads zero. 50 pixels reads 0.5: values
  // beyond the zone are passed on without rescaling.
  Drag(BaseCentre() + Vec2{10.f, 0.f});
  ExpectNear(joystick_->Direction(), {});
  Drag(BaseCentre() + Vec2{50.f, 0.f});
  ExpectNear(joystick_->Direction(), {0.5f, 0.f});
  Release();
}

}  // namespace
