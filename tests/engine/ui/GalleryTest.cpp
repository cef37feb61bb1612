/*
 * Drives the widget gallery scene through simulated pointer and key input and checks what its
 * labels, slider, effects and player object do. Each test gets a fresh Runtime with the scene
 * already started; Tap and the key calls write to the shared Input, Frame steps the runtime and
 * then closes the input frame, and TextOf reads the result back. Input, Screen, FontLibrary and
 * LocalizationStore are process-wide, so the fixture resets them on both sides of a test.
 */
#include <gtest/gtest.h>

#include "core/Runtime.h"
#include "platform/Input.h"
#include "render/Screen.h"
#include "ui/Button.h"
#include "ui/DissolveEffect.h"
#include "ui/FontLibrary.h"
#include "ui/Gallery.h"
#include "ui/LocalizationStore.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

namespace {

// The gallery played headless: its widgets answer the pointer and keys as in the window.
class GalleryTest : public testing::Test {
 protected:
  GalleryTest() {
    Input::Get().Reset();
    UISystem::SetScreenSize({1280.f, 720.f});
    FontLibrary::Instance().UseFallbackMetrics();
    LocalizationStore::Instance().Reset();
    RegisterGalleryScene(runtime_);
    runtime_.LoadScene(0);
    Frame();  // the scene is built at the end of this frame
    Frame();  // and starts in this one
  }
  ~GalleryTest() override {
    Input::Get().Reset();
    Screen::Reset();
    FontLibrary::Instance().UseFallbackMetrics(false);
    LocalizationStore::Instance().Reset();
  }

  // Input is closed after the step, so a press or release made before Frame is seen by exactly one
  // step.
  void Frame() {
    runtime_.Step();
    Input::Get().EndFrame();
  }
  // Press and release fall in separate frames, as a real tap would. A missing object fails the
  // test but only leaves this helper; the calling test runs on.
  void Tap(const char* path) {
    SceneObject* object = runtime_.Find(path);
    ASSERT_NE(object, nullptr) << path;
    const auto c = object->Get<UIRect>()->WorldCorners();
    // Corners 0 and 2 are diagonal opposites, so half their sum is the centre.
    Input::Get().PressPointer(UISystem::ToDevice((c[0] + c[2]) * 0.5f));
    Frame();
    Input::Get().ReleasePointer();
    Frame();
  }
  std::string TextOf(const char* path) {
    SceneObject* object = runtime_.Find(path);
    return object != nullptr ? object->Get<TextLabel>()->Text()
                             : "<missing " + std::string(path) + ">";
  }

  Runtime runtime_;
};

TEST_F(GalleryTest, ButtonsCountAndSwitchTheLanguage) {
  EXPECT_EQ(TextOf("Canvas/Buttons/Clicks"), "Clicked 0 times");
  Tap("Canvas/Buttons/Press");
  Tap("Canvas/Buttons/Press");
  EXPECT_EQ(TextOf("Canvas/Buttons/Clicks"), "Clicked 2 times");
  // A tap on the disabled button must leave the count at 2.
  Tap("Canvas/Buttons/Disabled");
  EXPECT_EQ(TextOf("Canvas/Buttons/Clicks"), "Clicked 2 times");

  Tap("Canvas/Buttons/Language");
  EXPECT_EQ(LocalizationStore::Instance().CurrentLanguage(), "Chinese");
  EXPECT_EQ(TextOf("Canvas/Title"), LocalizationStore::Instance().Get("gallery.title", "Chinese"));
  EXPECT_EQ(TextOf("Canvas/Buttons/Clicks"), "已点击 2 次");
  Tap("Canvas/Buttons/Language");
  EXPECT_EQ(LocalizationStore::Instance().CurrentLanguage(), "English");
}

TEST_F(GalleryTest, TheJoystickWalksTheSpy) {
  SceneObject* spy = runtime_.Find("PlayerSpy");
  ASSERT_NE(spy, nullptr);
  const Vec2 start = spy->GetTransform().Position();
  Input::Get().SetKey(Key::Right, true);
  runtime_.StepFrames(30);  // half a second at 3 units per second
  Input::Get().SetKey(Key::Right, false);
  // Half a second in 30 frames is 0.05 units a frame, so the tolerance of 0.1 allows two frames of
  // difference.
  EXPECT_NEAR(spy->GetTransform().Position().x - start.x, 1.5f, 0.1f);
  EXPECT_NEAR(spy->GetTransform().Position().y, start.y, 1e-4f);
}

TEST_F(GalleryTest, TheSliderFollowsADrag) {
  SceneObject* object = runtime_.Find("Canvas/Values/Slider");
  ASSERT_NE(object, nullptr);
  const auto c = object->Get<UIRect>()->WorldCorners();
  // The point lies 15% along the bottom edge (corner 0 to 3) and half-way up the left edge (corner
  // 0 to 1).
  Input::Get().PressPointer(
      UISystem::ToDevice(c[0] + (c[3] - c[0]) * 0.15f + (c[1] - c[0]) * 0.5f));
  Frame();
  Input::Get().ReleasePointer();
  Frame();
  const float value = object->Get<Slider>()->Value();
  EXPECT_LT(value, 20.f);
  EXPECT_EQ(TextOf("Canvas/Values/SliderValue"),
            "Slider: " + std::to_string(static_cast<int>(value)));
}

TEST_F(GalleryTest, TheEffectsLoop) {
  DissolveEffect* dissolve = runtime_.Find("Canvas/Effects/Dissolving")->Get<DissolveEffect>();
  // The two steps add up: 1.75 s lands in the middle of a dissolve, and 1.3 s more makes 3.05 s.
  runtime_.StepSeconds(1.75);
  EXPECT_GT(dissolve->Amount(), 0.2f);
  EXPECT_LT(dissolve->Amount(), 0.8f);
  runtime_.StepSeconds(1.3);  // past 2.8 s: whole again
  EXPECT_FLOAT_EQ(dissolve->Amount(), 0.f);
}

}  // namespace
