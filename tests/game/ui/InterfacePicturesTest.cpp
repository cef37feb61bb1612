#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/SceneObject.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "game/support/LevelSceneFixture.h"
#include "player/MinimapController.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "render/SdlRenderDevice.h"
#include "structures/BuildingHealth.h"
#include "ui/Canvas.h"
#include "ui/LocalizationStore.h"
#include "ui/RawImage.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

// The level's interface drawn as a player sees it, on the software renderer. Each picture is
// checked for what it must show; with CINDERVALE_PICTURES=DIR set the pictures are kept there
// (English and Chinese) for looking at, drawn every frame (so the cameras that draw into
// pictures, the wanted poster's, have drawn them), at CINDERVALE_PICTURES_SIZE=WxH if given
// (scripts/hud-screenshots.sh makes the documentation's pictures this way).
namespace {

class InterfacePicturesTest : public LevelSceneTest,
                              public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    keep_ = std::getenv("CINDERVALE_PICTURES");
    if (const char* size = std::getenv("CINDERVALE_PICTURES_SIZE")) {
      ASSERT_EQ(std::sscanf(size, "%dx%d", &width_, &height_), 2) << size;
    }
    LocalizationStore::Instance().SetCurrentLanguage(GetParam());
    Screen::SetSize(width_, height_);
    UISystem::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    device_ = SdlRenderDevice::CreateHeadless(width_, height_);
    ASSERT_NE(device_, nullptr);
    LevelFile level = Shipped("levels/level1.json");
    level.levelData.crowdsNumber = 6;
    level.levelData.policeNumber = 0;
    buildings_ = level.buildings;
    Load(level);
    if (keep_ != nullptr) {
      Rt().GetOrAddSystem<RenderSystem>().SetDevice(device_.get());
      attached_ = true;
    }
  }
  void TearDown() override {
    if (attached_) Rt().GetOrAddSystem<RenderSystem>().SetDevice(nullptr);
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
    if (keep_ != nullptr) {
      device_->SaveScreenshot(std::string(keep_) + "/" + name + "-" +
                              LocalizationStore::CodeOf(GetParam()) + ".png");
    } else {
      render.SetDevice(nullptr);
    }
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
  [[nodiscard]] Box PixelBox(UIRect& rect, int inset = 0) const {
    const auto corners = rect.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    return {
        static_cast<int>(corners[0].x) + inset, height_ - static_cast<int>(corners[1].y) + inset,
        static_cast<int>(corners[2].x) - inset, height_ - static_cast<int>(corners[0].y) - inset};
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

  int width_ = 1280;
  int height_ = 720;
  const char* keep_ = nullptr;
  bool attached_ = false;  // the device draws every frame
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

  // On to the bomb panel's steps, done as they ask: the panel opened, a bomb chosen on it (the
  // step's text stands clear of the open panel), the panel closed.
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-next"));
  Rt().StepSeconds(3.0);
  ASSERT_TRUE(canvas.Find("Tutorial/TutoTexts/TutoText1")->ActiveSelf());
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "bombs"));
  Rt().StepSeconds(3.0);
  SceneObject& choose = *canvas.Find("Tutorial/TutoTexts/TutoText2");
  ASSERT_TRUE(choose.ActiveSelf());
  (void)Picture("tutorial-choose");
  const auto text = choose.Get<UIRect>()->WorldCorners();
  const auto panel = canvas.Find("BombsChoosingPanel")->Get<UIRect>()->WorldCorners();
  EXPECT_GT(text[0].y, panel[1].y) << "the text stands above the open panel";
  const auto next = canvas.Find("Tutorial/TutoNextButton")->Get<UIRect>()->WorldCorners();
  EXPECT_GT(next[0].y, panel[1].y) << "and so does the next button";
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "item0"));
  ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "done"));
  Rt().StepSeconds(3.0);
  // The step that points at a building in the street.
  ASSERT_TRUE(canvas.Find("Tutorial/TutoTexts/TutoText3")->ActiveSelf());
  const PixelImage place = Picture("tutorial-plant");
  // It points up at the building's lower edge, from the street below.
  const Vec2 building = UISystem::WorldToUI(*Camera::Main(), {2.83f, 6.45f});
  const Vec2 at = arrow.GetTransform().Position();
  EXPECT_NEAR(at.x, building.x, 2.f);
  EXPECT_LT(at.y, building.y);
  // The arrow's yellow is drawn just below its tip.
  const Color c = place.At(static_cast<int>(at.x), height_ - static_cast<int>(at.y) + 20);
  EXPECT_GT(c.r, 0.8f);
  EXPECT_GT(c.g, 0.6f);
  EXPECT_LT(c.b, 0.5f);

  // On to the bomb squad's step: the arrow points up at its member in the street, or waits at the
  // screen's edge on the way to it.
  for (int step = 4; step <= 6; ++step) {
    ASSERT_TRUE(LevelInterfaceButtons::Press(Rt(), "tuto-next"));
    Rt().StepSeconds(3.0);
  }
  ASSERT_TRUE(canvas.Find("Tutorial/TutoTexts/TutoText6")->ActiveSelf());
  (void)Picture("tutorial-squad");
  const auto squad = Rt().FindObjectsOfType<PTUSpecialCrowd>();
  ASSERT_EQ(squad.size(), 1u) << "the tutorial level has one member of the bomb squad";
  const Vec2 member = UISystem::WorldToUI(*Camera::Main(), squad[0]->GetTransform().Position());
  const Vec2 squadTip = arrow.GetTransform().Position();
  EXPECT_GT(squadTip.x, 0.f);
  EXPECT_LT(squadTip.x, static_cast<float>(width_));
  EXPECT_GT(squadTip.y, 0.f);
  EXPECT_LT(squadTip.y, static_cast<float>(height_));
  const float margin = 150.f * canvas.Get<Canvas>()->ScaleFactor();
  if (member.x > margin && member.x < width_ - margin && member.y > margin &&
      member.y < height_ - margin) {
    EXPECT_NEAR(squadTip.x, member.x, 2.f);
    EXPECT_LT(squadTip.y, member.y);
  }
  // Off the screen to the lower left and to the right: the arrow waits at the edge, turned
  // towards the member.
  const Vec2 spy = Rt().Find("PlayerSpy")->GetTransform().Position();
  for (const Vec2 away : {Vec2{-30.f, -20.f}, Vec2{40.f, 0.f}}) {
    squad[0]->GetTransform().SetPosition(spy + away);
    Rt().StepFrames(1);
    const Vec2 far = UISystem::WorldToUI(*Camera::Main(), squad[0]->GetTransform().Position());
    const Vec2 edge = arrow.GetTransform().Position();
    EXPECT_GE(edge.x, margin - 1.f);
    EXPECT_LE(edge.x, static_cast<float>(width_) - margin + 1.f);
    EXPECT_GE(edge.y, margin - 1.f);
    EXPECT_LE(edge.y, static_cast<float>(height_) - margin + 1.f);
    const float r = arrow.GetTransform().LocalRotation() * math::kPi / 180.f;
    const Vec2 pointing{std::sin(r), -std::cos(r)};
    const Vec2 towards = far - edge;
    EXPECT_GT((pointing.x * towards.x + pointing.y * towards.y) / towards.Length(), 0.99f)
        << "the arrow at " << edge.x << "," << edge.y << " does not point at " << far.x << ","
        << far.y;
  }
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
