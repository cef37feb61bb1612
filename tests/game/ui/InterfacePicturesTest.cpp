#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/SceneObject.h"
#include "crowds/TargetCrowd.h"
#include "game/support/LevelSceneFixture.h"
#include "player/MinimapController.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "render/SdlRenderDevice.h"
#include "structures/BuildingHealth.h"
#include "ui/LocalizationStore.h"
#include "ui/RawImage.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

// The level's interface drawn as a player sees it, on the software renderer. Each picture is
// checked for what it must show; with CINDERVALE_PICTURES=DIR set the pictures are kept there
// (English and Chinese) for looking at.
namespace {

class InterfacePicturesTest : public LevelSceneTest,
                              public testing::WithParamInterface<const char*> {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  void SetUp() override {
    LevelSceneTest::SetUp();
    LocalizationStore::Instance().SetCurrentLanguage(GetParam());
    Screen::SetSize(kWidth, kHeight);
    UISystem::SetScreenSize({kWidth, kHeight});
    device_ = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
    ASSERT_NE(device_, nullptr);
    LevelFile level = Shipped("levels/level1.json");
    level.levelData.crowdsNumber = 6;
    level.levelData.policeNumber = 0;
    level.levelData.equippedNumber = 0;
    buildings_ = level.buildings;
    Load(level);
  }
  void TearDown() override {
    LevelSceneTest::TearDown();
    LocalizationStore::Instance().SetCurrentLanguage("English");
    Screen::Reset();
  }

  // Draws one frame and returns it; keeps it as NAME-LANGUAGE.png when pictures are asked for.
  PixelImage Picture(const std::string& name) {
    RenderSystem& render = Rt().GetOrAddSystem<RenderSystem>();
    render.SetDevice(device_.get());
    Rt().Step();
    PixelImage image = device_->Capture();
    if (const char* dir = std::getenv("CINDERVALE_PICTURES")) {
      device_->SaveScreenshot(std::string(dir) + "/" + name + "-" +
                              LocalizationStore::CodeOf(GetParam()) + ".png");
    }
    render.SetDevice(nullptr);
    return image;
  }

  // Mean difference of two pictures over a rectangle (pixels from the top-left).
  static double Difference(const PixelImage& a, const PixelImage& b, int x0, int y0, int x1,
                           int y1) {
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Color p = a.At(x, y);
        const Color q = b.At(x, y);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        ++n;
      }
    }
    return n > 0 ? sum / (3.0 * n) : 0.0;
  }

  // A rectangle's pixels on the device (from the top-left, y down), less `inset` on each side.
  struct Box {
    int x0, y0, x1, y1;
  };
  static Box PixelBox(UIRect& rect, int inset = 0) {
    const auto corners = rect.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    return {
        static_cast<int>(corners[0].x) + inset, kHeight - static_cast<int>(corners[1].y) + inset,
        static_cast<int>(corners[2].x) - inset, kHeight - static_cast<int>(corners[0].y) - inset};
  }
  static double Difference(const PixelImage& a, const PixelImage& b, Box box) {
    return Difference(a, b, box.x0, box.y0, box.x1, box.y1);
  }

  SceneObject& Spy() { return *Rt().Find("PlayerSpy"); }
  // The spy walks along the street below the first building for `seconds`.
  void Walk(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
      Spy().GetTransform().Translate({i % 120 < 60 ? 0.04f : -0.04f, 0.f});
      Rt().Step();
    }
  }

  std::unique_ptr<SdlRenderDevice> device_;
  std::vector<LevelBuilding> buildings_;
};

TEST_P(InterfacePicturesTest, MinimapOpaqueWhileWalkingAndFadedStandingStill) {
  StartPlay();
  MinimapController& minimap = *Rt().FindObjectOfType<MinimapController>();
  Walk(2.5);
  EXPECT_NEAR(minimap.minimap.Get()->Alpha(), 1.f, 0.02f);
  const PixelImage walking = Picture("minimap-walking");
  Rt().StepSeconds(3.0);
  EXPECT_NEAR(minimap.minimap.Get()->Alpha(), MinimapController::kStandingAlpha, 0.02f);
  const PixelImage standing = Picture("minimap-standing");

  // The minimap's corner of the screen changes with its alpha, the middle of the screen does not
  // much (the spy stands where it stopped).
  const Box box = PixelBox(*minimap.Object().Get<UIRect>(), 12);
  ASSERT_GT(box.x1, box.x0);
  ASSERT_GT(box.y1, box.y0);
  EXPECT_GT(Difference(walking, standing, box), 0.05);
}

TEST_P(InterfacePicturesTest, InformationPanelOnTwoKinds) {
  StartPlay();
  for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    const LevelBuilding& b = buildings_[i];
    Spy().GetTransform().SetPosition(b.position - Vec2{0.f, b.size.y * 0.5f + 0.4f});
    Rt().StepFrames(3);
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "information"));
    Rt().StepSeconds(0.6);
    const PixelImage before = Picture("infopanel-" + b.kind);
    BuildingHealth& health = *Rt().Find(b.name)->Get<BuildingHealth>();
    SceneObject* panel = health.structureInfoPanelInstance.Get();
    ASSERT_NE(panel, nullptr);
    const Box box = PixelBox(*panel->Find("StructureInfo")->Get<UIRect>());
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "information"));
    Rt().StepSeconds(0.6);
    const PixelImage after = Picture("infopanel-closed-" + b.kind);
    EXPECT_EQ(health.structureInfoPanelInstance.Get(), nullptr);
    // Where the panel was, the picture changed: it was drawn, and it went away.
    EXPECT_GT(Difference(before, after, box), 0.05) << b.kind;
  }
}

TEST_P(InterfacePicturesTest, TutorialStepsPointAtTheirWidgetAndPlace) {
  Rt().StepSeconds(4.8);
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "continue"));
  Rt().StepSeconds(6.5);  // the opening, then the first step types itself out
  SceneObject& canvas = *Rt().Find("Canvas");
  SceneObject& arrow = *canvas.Find("Tutorial/TutoArrow");
  ASSERT_TRUE(arrow.ActiveSelf());
  (void)Picture("tutorial-walk");
  // The first step points down at the joystick's base: the tip just above it, over its middle.
  const auto base = canvas.Find("DeployingBombs/JoystickStrip/JoystickArea/Background")
                        ->Get<UIRect>()
                        ->WorldCorners();
  const Vec2 tip = arrow.GetTransform().Position();
  EXPECT_NEAR(tip.x, (base[0].x + base[2].x) * 0.5f, 2.f);
  EXPECT_GT(tip.y, base[1].y);
  EXPECT_LT(tip.y, base[1].y + 20.f);

  // On to the step that points at a building in the street (typed out, then next).
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-next"));
    Rt().StepSeconds(3.0);
  }
  ASSERT_TRUE(canvas.Find("Tutorial/TutoTexts/TutoText3")->ActiveSelf());
  const PixelImage place = Picture("tutorial-plant");
  // It points up at the building's lower edge, from the street below.
  const Vec2 building = UISystem::WorldToUI(*Camera::Main(), {2.83f, 6.45f});
  const Vec2 at = arrow.GetTransform().Position();
  EXPECT_NEAR(at.x, building.x, 2.f);
  EXPECT_LT(at.y, building.y);
  // The arrow's yellow is drawn just below its tip.
  const Color c = place.At(static_cast<int>(at.x), kHeight - static_cast<int>(at.y) + 20);
  EXPECT_GT(c.r, 0.8f);
  EXPECT_GT(c.g, 0.6f);
  EXPECT_LT(c.b, 0.5f);
}

TEST_P(InterfacePicturesTest, WantedPosterAliveAndDead) {
  StartPlay();
  Rt().StepSeconds(2.0);
  const PixelImage alive = Picture("target-photo");
  TargetCrowd::OnTargetDeath.Raise();
  Rt().StepSeconds(0.5);
  const PixelImage dead = Picture("target-dead");
  SceneObject& poster = *Rt().Find("Canvas/DeployingBombs/Wanted");
  EXPECT_GT(Difference(alive, dead, PixelBox(*poster.Find("PhotoFrame")->Get<UIRect>(), 4)), 0.05)
      << "the dead mark covers the photo";
}

INSTANTIATE_TEST_SUITE_P(Languages, InterfacePicturesTest, testing::Values("English", "Chinese"));

}  // namespace
