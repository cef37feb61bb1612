/*
 * Checks that a slider keeps its value in range, tells its listener about real changes only, sizes
 * its fill to match and follows a drag. The clamping cases use a bare slider, while SliderTest
 * builds one 400 units wide with a fill area and a fill, and records every value the callback
 * hears.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "ui/Slider.h"

namespace {

struct ClampCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

class SliderClamping : public UITest, public testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamping, KeepsTheValueInRange) {
  const ClampCase& c = GetParam();
  Slider& slider = ui::CreateRect(*canvas_, "Alert").Add<Slider>();
  slider.minValue = c.min;
  slider.maxValue = c.max;
  slider.wholeNumbers = c.whole;
  slider.SetValue(c.set);
  EXPECT_FLOAT_EQ(slider.Value(), c.expected);
}

// With whole numbers 19.6 rounds up to 20 instead of being cut to 19. An empty range from 10 to 10
// gives 10 whatever is set.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SliderClamping,
    testing::Values(ClampCase{0, 100, false, 150, 100}, ClampCase{0, 100, false, -5, 0},
                    ClampCase{0, 100, false, 37.5f, 37.5f}, ClampCase{0, 35, true, 19.6f, 20},
                    ClampCase{0, 35, true, 99, 35}, ClampCase{10, 10, false, 3, 10}));

class SliderTest : public UITest {
 protected:
  SliderTest() {
    SceneObject& object = ui::CreateRect(*canvas_, "Slider", {}, {400.f, 40.f});
    slider_ = &object.Add<Slider>();
    SceneObject& area = ui::CreateRect(object, "Fill Area");
    area.Get<UIRect>()->Stretch();
    SceneObject& fill = ui::CreateRect(area, "Fill");
    fill_ = fill.Get<UIRect>();
    // The fill starts with no width at the left end; the slider itself must give it its extent.
    fill_->anchorMin = {0.f, 0.f};
    fill_->anchorMax = {0.f, 1.f};
    fill_->sizeDelta = {};
    slider_->fillRect = fill_->HandleAs<UIRect>();
    slider_->maxValue = 100.f;
    slider_->onValueChanged = [this](float v) { heard_.push_back(v); };
  }
  Slider* slider_ = nullptr;
  UIRect* fill_ = nullptr;
  std::vector<float> heard_;
};

// The second 40 is no change. 500 is clamped to 100 and heard as such, which makes the following
// 100 no change either.
TEST_F(SliderTest, ListenersHearChangesOnly) {
  slider_->SetValue(40.f);
  slider_->SetValue(40.f);
  slider_->SetValue(500.f);
  slider_->SetValue(100.f);
  slider_->SetValueWithoutNotify(10.f);
  EXPECT_EQ(heard_, (std::vector<float>{40.f, 100.f}));
  EXPECT_FLOAT_EQ(slider_->Value(), 10.f);
}

TEST_F(SliderTest, TheFillShowsTheValue) {
  slider_->SetValue(25.f);
  Frame();
  // A quarter of 400 units.
  EXPECT_NEAR(fill_->Width(), 100.f, 1e-3f);
  slider_->direction = SliderDirection::RightToLeft;
  Frame();
  // The canvas centre is at 960, so the slider ends at 1160 and a quarter fill from the right
  // starts at 1060.
  const auto corners = fill_->WorldCorners();
  EXPECT_NEAR(corners[3].x, 960.f + 200.f, 1e-3f);  // anchored at the right end
  EXPECT_NEAR(corners[0].x, 960.f + 100.f, 1e-3f);
}

TEST_F(SliderTest, DraggingSetsTheValueWithinRange) {
  UIRect& rect = *slider_->Object().Get<UIRect>();
  Press(DevicePointOf(rect, {0.75f, 0.5f}));
  EXPECT_NEAR(slider_->Value(), 75.f, 0.01f);
  Drag(DevicePointOf(rect, {1.5f, 0.5f}));
  EXPECT_FLOAT_EQ(slider_->Value(), 100.f);
  Drag(DevicePointOf(rect, {-1.f, 0.5f}));
  EXPECT_FLOAT_EQ(slider_->Value(), 0.f);
  Release();

  slider_->interactable = false;  // a bar that only shows a value
  // Half-way along would set 50, so the 0 left by the last drag shows that the press was ignored.
  Press(DevicePointOf(rect, {0.5f, 0.5f}));
  Release();
  EXPECT_FLOAT_EQ(slider_->Value(), 0.f);
}

}  // namespace
