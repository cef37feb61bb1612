/*
 * Runs interface tweens on a headless runtime and checks where the widgets' values end up. Each
 * test builds a widget on the fixture's canvas, starts tweens on it, steps simulated time and
 * reads the widget back. The tests cover tweens that run to their ends, tweens completed early
 * through their rectangle, and a widget destroyed while its tween runs.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "tween/Tweens.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UITweens.h"

namespace {

class UITweensTest : public UITest {
 protected:
  // The step of 0.05 s is shorter than the tweens used here, so a test can stop while they are
  // part-way.
  void Seconds(double s) { runtime_.StepSeconds(s, 0.05); }
};

TEST_F(UITweensTest, MoveTheWidgetValuesToTheirEnds) {
  Image& image = ui::CreateImage(*canvas_, "BombImage", "", {}, {100.f, 100.f});
  image.type = ImageType::Filled;
  image.SetFillAmount(0.f);
  TextLabel& text = ui::CreateText(*canvas_, "Tips", "Tips: run", {}, {300.f, 50.f});
  UIRect& rect = *image.Object().Get<UIRect>();

  Tweens::FillAmount(image, 1.f, 4.f);
  Tweens::Fade(text, 0.f, 0.3f);
  Tweens::AnchorPosY(rect, -100.f, 0.5f);
  Tweens::SizeDelta(rect, {220.f, 50.f}, 0.2f);
  Seconds(0.1);
  EXPECT_GT(image.FillAmount(), 0.f);
  EXPECT_LT(image.FillAmount(), 1.f);
  // Together with the first 0.1 s this makes 4.1 s, just past the longest tween, the 4 s fill.
  Seconds(4.0);
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.f);
  EXPECT_FLOAT_EQ(text.Alpha(), 0.f);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(0.f, -100.f));
  EXPECT_EQ(rect.sizeDelta, Vec2(220.f, 50.f));
}

// Completing the tweens of the alert slider's rectangle sends its shake, position and size tweens
// to their ends and leaves the slider's value tween running.
TEST_F(UITweensTest, CompletingARectangleReachesItsTweensOnly) {
  SceneObject& object = ui::CreateRect(*canvas_, "AlertLevel", {0.f, -97.f}, {120.f, 30.f});
  Slider& slider = object.Add<Slider>();
  slider.maxValue = 100.f;
  UIRect& rect = *object.Get<UIRect>();
  Tweens::ShakeAnchorPos(rect, 0.4f, 10.f);
  Tweens::AnchorPosY(rect, -150.f, 0.3f);
  Tweens::SizeDelta(rect, {220.f, 50.f}, 0.2f);
  Tweens::SliderValue(slider, 80.f, 0.5f);
  // This is below the shortest duration, 0.2 s, so all four tweens are still running when Complete
  // counts them.
  Seconds(0.1);
  EXPECT_EQ(Tweens::Complete(rect, false), 3);
  EXPECT_EQ(rect.sizeDelta, Vec2(220.f, 50.f));
  EXPECT_TRUE(Tweens::IsTweening(slider));
  EXPECT_LT(slider.Value(), 80.f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(slider.Value(), 80.f);
}

TEST_F(UITweensTest, ADestroyedWidgetEndsItsTweensQuietly) {
  Image& image = ui::CreateImage(*canvas_, "Tag", "", {}, {100.f, 100.f});
  // Taken while the image exists; after Destroy only the handle may be asked about it.
  const Ref<Image> handle = image.HandleAs<Image>();
  Tweens::Fade(image, 0.f, 1.f);
  runtime_.Destroy(image.Object());
  Seconds(1.5);  // the setter never writes into the freed image (the sanitizer build checks)
  EXPECT_FALSE(handle.Alive());
  EXPECT_FALSE(Tweens::IsTweening(handle));
}

}  // namespace
