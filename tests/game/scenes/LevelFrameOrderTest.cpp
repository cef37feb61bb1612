#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/support/LevelSceneFixture.h"
#include "platform/Input.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "render/SdlRenderDevice.h"
#include "tween/TweenSystem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"
#include "ui/UITweens.h"

namespace {

// The frame of a real level scene, with the systems the level itself brings in: tweens advance
// before the interface lays out, routes the pointer and draws, so a widget a tween moves is where
// the tween put it for everything else in that frame.
class LevelFrameOrderTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    Input::Get().Reset();
    device_ = SdlRenderDevice::CreateHeadless(Screen::kDefaultWidth, Screen::kDefaultHeight);
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    if (RenderSystem* render = Rt().GetSystem<RenderSystem>()) render->SetDevice(nullptr);
    Input::Get().Reset();
    LevelSceneTest::TearDown();
    Screen::Reset();
  }

  // The probe's cyan, whatever tint the button's feedback gives it (a pressed button is darker).
  bool DrawsCyanAt(Vec2 point) {
    const Color c = device_->Capture().At(static_cast<int>(point.x), static_cast<int>(point.y));
    return c.r < 0.05f && c.g > 0.5f && std::abs(c.g - c.b) < 0.05f;
  }

  std::unique_ptr<SdlRenderDevice> device_;
};

TEST_F(LevelFrameOrderTest, AWidgetMovedByATweenIsLaidOutPressedAndDrawnInThatFrame) {
  Runtime& rt = Load(Shipped("levels/level3.json"));
  ASSERT_NE(rt.GetSystem<TweenSystem>(), nullptr) << "the level brings its own tweens";
  rt.GetOrAddSystem<RenderSystem>().SetDevice(device_.get());

  // A flat cyan button over everything the level draws, first laid out where the tween will
  // take it, to learn that point on the screen, then sent far below the screen.
  SceneObject& canvas = ui::CreateCanvas(rt, "ProbeCanvas", 1000);
  int clicks = 0;
  Button& button =
      ui::CreateButton(canvas, "Probe", "", "", {0.f, 200.f}, {160.f, 160.f}, [&] { ++clicks; });
  button.Object().Get<Image>()->color = Color{0.f, 1.f, 1.f, 1.f};
  UIRect& rect = *ui::RectOf(button.Object());
  rt.Step();
  const auto corners = rect.WorldCorners();
  const Vec2 target = UISystem::ToDevice((corners[0] + corners[2]) * 0.5f);
  rect.SetAnchoredY(-5000.f);
  rt.Step();
  ASSERT_FALSE(DrawsCyanAt(target));

  // The tween ends within the next frame; the finger comes down on its end point in that frame.
  Tweens::AnchorPosY(rect, 200.f, 0.001f);
  Input::Get().PressPointer(target);
  rt.Step();
  EXPECT_EQ(rect.AnchoredPosition().y, 200.f);
  EXPECT_TRUE(button.IsPressed()) << "the press was routed against last frame's layout";
  EXPECT_TRUE(DrawsCyanAt(target)) << "not drawn where the tween put it";

  Input::Get().EndFrame();
  Input::Get().ReleasePointer();
  rt.Step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
