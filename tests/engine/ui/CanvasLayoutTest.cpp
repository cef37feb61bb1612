#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {

struct ScaleCase {
  Vec2 screen;
  CanvasScaleMode mode;
  float scale;
  Vec2 canvasSize;
};

class CanvasScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, FitsTheReferenceToTheScreen) {
  const ScaleCase& c = GetParam();
  Input::Get().Reset();
  UISystem::SetScreenSize(c.screen);
  Runtime runtime;
  SceneObject& object = ui::CreateCanvas(runtime);
  Canvas& canvas = *object.Get<Canvas>();
  canvas.scaleMode = c.mode;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale);
  EXPECT_NEAR(canvas.Size().x, c.canvasSize.x, 0.01f);
  EXPECT_NEAR(canvas.Size().y, c.canvasSize.y, 0.01f);
  // The canvas rectangle (what game code reads as W and H) is the canvas size.
  EXPECT_NEAR(object.Get<UIRect>()->Width(), c.canvasSize.x, 0.01f);
  Screen::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    testing::Values(
        ScaleCase{{1920, 1080}, CanvasScaleMode::Expand, 1.f, {1920, 1080}},
        ScaleCase{{1280, 720}, CanvasScaleMode::Expand, 2.f / 3.f, {1920, 1080}},
        // A long phone: the height fits, the canvas grows wider than the reference.
        ScaleCase{{2400, 1080}, CanvasScaleMode::Expand, 1.f, {2400, 1080}},
        // A 4:3 tablet: the width fits, the canvas grows taller.
        ScaleCase{{1024, 768}, CanvasScaleMode::Expand, 1024.f / 1920.f, {1920, 1440}},
        ScaleCase{{1024, 768}, CanvasScaleMode::MatchHeight, 768.f / 1080.f, {1440, 1080}},
        ScaleCase{{1024, 768}, CanvasScaleMode::MatchWidth, 1024.f / 1920.f, {1920, 1440}},
        ScaleCase{{800, 600}, CanvasScaleMode::ConstantPixelSize, 1.f, {800, 600}}));

class LayoutTest : public UITest {};

TEST_F(LayoutTest, AnchorsPlaceRectanglesAtTheScreenEdgesAtAnySize) {
  // A 200 x 100 panel pinned 20 units inside the top-right corner.
  SceneObject& panel = ui::CreateRect(*canvas_, "Panel", {-20.f, -20.f}, {200.f, 100.f});
  UIRect& rect = *panel.Get<UIRect>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {1.f, 1.f};
  rect.SetAnchoredPosition({-20.f, -20.f});

  for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2400, 1080}}) {
    UISystem::SetScreenSize(screen);
    const float s = Canvas::ComputeScale(screen, Canvas::kReferenceSize, CanvasScaleMode::Expand);
    const auto corners = rect.WorldCorners();
    // Top-right corner in screen pixels (origin bottom-left).
    EXPECT_NEAR(corners[2].x, screen.x - 20.f * s, 0.01f) << screen.x;
    EXPECT_NEAR(corners[2].y, screen.y - 20.f * s, 0.01f) << screen.x;
    EXPECT_NEAR(corners[0].x, screen.x - 220.f * s, 0.01f) << screen.x;
    EXPECT_NEAR(corners[0].y, screen.y - 120.f * s, 0.01f) << screen.x;
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(-20.f, -20.f));
  }
}

TEST_F(LayoutTest, StretchedRectanglesFollowTheirParent) {
  SceneObject& bar = ui::CreateRect(*canvas_, "Bar");
  UIRect& rect = *bar.Get<UIRect>();
  rect.Stretch(10.f);
  EXPECT_EQ(rect.Size(), Vec2(1900.f, 1060.f));
  UISystem::SetScreenSize({2400, 1080});
  EXPECT_EQ(rect.Size(), Vec2(2380.f, 1060.f));
}

// A rect keeps what lies on its object and its parent between layouts: what is added, removed
// or moved since is seen at once.
TEST_F(LayoutTest, ARectSeesWidgetsAndParentsThatChangeAfterItWasLaidOut) {
  SceneObject& left = ui::CreateRect(*canvas_, "Left", {}, {400.f, 200.f});
  SceneObject& right = ui::CreateRect(*canvas_, "Right", {}, {800.f, 600.f});
  SceneObject& panel = ui::CreateRect(left, "Panel");
  UIRect& rect = *panel.Get<UIRect>();
  rect.Stretch();
  System().Layout();
  EXPECT_EQ(rect.Size(), Vec2(400.f, 200.f));
  EXPECT_EQ(rect.OwnCanvas(), nullptr);

  panel.SetParent(&right, false);
  EXPECT_EQ(rect.ParentRect(), right.Get<UIRect>());
  EXPECT_EQ(rect.Size(), Vec2(800.f, 600.f));

  // A canvas added makes it a layer of its own; removed, it is laid out with its parent again.
  Canvas& own = panel.Add<Canvas>();
  EXPECT_EQ(rect.OwnCanvas(), &own);
  const auto layerOf = [&] {
    System().Layout();
    for (const UINode& node : System().Nodes()) {
      if (node.object == &panel) return node.canvas;
    }
    return static_cast<Canvas*>(nullptr);
  };
  EXPECT_EQ(layerOf(), &own);
  runtime_.Destroy(own);
  Frame();
  EXPECT_EQ(rect.OwnCanvas(), nullptr);
  EXPECT_EQ(layerOf(), canvas_->Get<Canvas>());

  // A button added later gives its feedback: held down, it is drawn smaller.
  Button& button = panel.Add<Button>();
  button.pressedScale = 0.5f;
  Press(UISystem::ToDevice({960.f, 540.f}));
  System().Layout();
  float drawnScale = 0.f;
  for (const UINode& node : System().Nodes()) {
    if (node.object == &panel) drawnScale = node.matrix.AxisScale().x;
  }
  EXPECT_NEAR(drawnScale, 0.5f, 1e-4f);
  Release();
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionAreOneValue) {
  SceneObject& panel = ui::CreateRect(*canvas_, "Panel", {0.f, 0.f}, {100.f, 100.f});
  UIRect& rect = *panel.Get<UIRect>();
  rect.anchorMin = rect.anchorMax = {0.f, 1.f};  // top-left corner of the canvas
  rect.SetAnchoredPosition({50.f, -50.f});
  // The local position is relative to the canvas centre.
  EXPECT_EQ(panel.GetTransform().LocalPosition(), Vec2(-960.f + 50.f, 540.f - 50.f));

  // A local-x tween (written straight to the transform) moves the anchored position.
  panel.GetTransform().SetLocalPosition({0.f, 490.f});
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(960.f, -50.f));

  // A screen resize keeps the anchored position and moves the transform.
  UISystem::SetScreenSize({2400, 1080});
  Frame();
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(960.f, -50.f));
  EXPECT_EQ(panel.GetTransform().LocalPosition(), Vec2(-1200.f + 960.f, 490.f));
}

TEST_F(LayoutTest, UIWorldPositionsAreScreenPixelsFromTheBottomLeft) {
  UISystem::SetScreenSize({1280, 720});
  Frame();  // the canvas takes the new size at the next layout
  SceneObject& dot = ui::CreateRect(*canvas_, "Dot", {0.f, 0.f}, {10.f, 10.f});
  // Placing a UI object at a screen point (what a camera's projection gives, converted).
  dot.GetTransform().SetPosition(UISystem::ToUI({320.f, 180.f}));
  EXPECT_EQ(dot.GetTransform().Position(), Vec2(320.f, 540.f));
  // In canvas units that is a quarter of the way in from the left and top.
  EXPECT_NEAR(dot.Get<UIRect>()->AnchoredPosition().x, -480.f, 0.01f);
  EXPECT_NEAR(dot.Get<UIRect>()->AnchoredPosition().y, 270.f, 0.01f);
}

TEST_F(LayoutTest, CameraPointsBecomeUIPositions) {
  SceneObject& eye = runtime_.CreateObject("Main Camera");
  Camera& camera = eye.Add<Camera>();
  camera.orthographicSize = 5.f;  // 108 pixels per world unit on 1920 x 1080
  EXPECT_EQ(UISystem::WorldToUI(camera, {0.f, 0.f}), Vec2(960.f, 540.f));
  const Vec2 p = UISystem::WorldToUI(camera, {1.f, 1.f});
  EXPECT_NEAR(p.x, 1068.f, 0.01f);
  EXPECT_NEAR(p.y, 648.f, 0.01f);  // up in the world is up on the UI
}

TEST_F(LayoutTest, TemplatesKeepTheirAnchoredPlaceUnderANewParent) {
  const Template tag = [](Runtime& runtime) -> SceneObject& {
    SceneObject& root = runtime.CreateObject("Tag");
    UIRect& r = root.Add<UIRect>();
    r.anchorMin = r.anchorMax = {1.f, 0.f};
    r.SetAnchoredPosition({-325.f, 75.f});
    return root;
  };
  SceneObject& copy = runtime_.Instantiate(tag, canvas_);
  EXPECT_EQ(copy.Get<UIRect>()->AnchoredPosition(), Vec2(-325.f, 75.f));
  EXPECT_EQ(copy.GetTransform().Position(), Vec2(1920.f - 325.f, 75.f));
}

class HitTest : public UITest {
 protected:
  Button& MakeButton(SceneObject& parent, const char* name, Vec2 at, int& clicks) {
    Button& b = ui::CreateButton(parent, name, "", "", at, {200.f, 100.f}, [&clicks] { ++clicks; });
    return b;
  }
};

TEST_F(HitTest, TheSameButtonIsHitAtEverySizeAndNotBesideIt) {
  int clicks = 0;
  Button& button = MakeButton(*canvas_, "Play", {400.f, -200.f}, clicks);
  UIRect& rect = *button.Object().Get<UIRect>();
  for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2560, 1080}}) {
    UISystem::SetScreenSize(screen);
    clicks = 0;
    Tap(DevicePointOf(rect));
    EXPECT_EQ(clicks, 1) << screen.x;
    Tap(DevicePointOf(rect, {0.02f, 0.98f}));  // just inside a corner
    EXPECT_EQ(clicks, 2) << screen.x;
    Tap(DevicePointOf(rect, {1.05f, 0.5f}));  // just outside
    Tap(DevicePointOf(rect, {0.5f, -0.05f}));
    EXPECT_EQ(clicks, 2) << screen.x;
  }
}

TEST_F(HitTest, TopmostWins) {
  int under = 0, over = 0, high = 0;
  MakeButton(*canvas_, "Under", {0.f, 0.f}, under);
  MakeButton(*canvas_, "Over", {50.f, 0.f}, over);  // a later sibling draws on top
  Tap(UISystem::ToDevice({960.f + 20.f, 540.f}));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  Tap(UISystem::ToDevice({960.f - 80.f, 540.f}));  // only the first one is there
  EXPECT_EQ(under, 1);

  // A canvas with a higher sorting order is on top even though it was made first... or later.
  SceneObject& popup = ui::CreateCanvas(runtime_, "Popup", 5);
  MakeButton(popup, "High", {0.f, 0.f}, high);
  canvas_->Get<Canvas>()->sortingOrder = 10;
  Tap(UISystem::ToDevice({960.f + 20.f, 540.f}));
  EXPECT_EQ(high, 0);
  EXPECT_EQ(over, 2);
  canvas_->Get<Canvas>()->sortingOrder = 0;
  Tap(UISystem::ToDevice({960.f + 20.f, 540.f}));
  EXPECT_EQ(high, 1);
  EXPECT_EQ(over, 2);
}

TEST_F(HitTest, NestedCanvasDrawsAndCatchesByItsOwnOrder) {
  int book = 0, panel = 0;
  SceneObject& missionPanel = ui::CreateRect(*canvas_, "MissionPanel", {}, {400.f, 400.f});
  missionPanel.Add<Canvas>().sortingOrder = 1;
  MakeButton(missionPanel, "Book", {}, book);
  SceneObject& losePanel = ui::CreateRect(*canvas_, "LosePanel", {}, {1920.f, 1080.f});
  losePanel.Add<Canvas>().sortingOrder = 20;
  MakeButton(losePanel, "Shade", {}, panel);
  const Vec2 centre = UISystem::ToDevice({960.f, 540.f});
  Tap(centre);
  EXPECT_EQ(panel, 1);
  missionPanel.Get<Canvas>()->sortingOrder = 40;  // the mission book above the end panel
  Tap(centre);
  EXPECT_EQ(book, 1);
  EXPECT_EQ(panel, 1);
}

TEST_F(HitTest, ShrunkOrRotatedButtonsAreHitWhereTheyAreDrawn) {
  int clicks = 0;
  Button& button = MakeButton(*canvas_, "Info", {0.f, 0.f}, clicks);
  Transform& t = button.Object().GetTransform();
  t.SetLocalScale({0.f, 0.f});  // a hidden information button
  Tap(UISystem::ToDevice({960.f, 540.f}));
  EXPECT_EQ(clicks, 0);
  t.SetLocalScale({1.f, 1.f});
  t.SetLocalRotation(90.f);  // now 100 wide and 200 tall
  Tap(UISystem::ToDevice({960.f, 540.f + 90.f}));
  EXPECT_EQ(clicks, 1);
  Tap(UISystem::ToDevice({960.f + 90.f, 540.f}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// A phone with a notch on the left and rounded corners: the canvas lays out in the safe area,
// so a button anchored to the top-left corner sits beside the notch, not under it, and a hit in
// the notch reaches nothing.
TEST(SafeArea, RootCanvasesLayOutInsideTheInsets) {
  Input::Get().Reset();
  UISystem::SetScreenSize({2400.f, 1080.f});
  Screen::SetSafeAreaInsets({120.f, 0.f, 60.f, 30.f});
  {
    Runtime runtime;
    SceneObject& object = ui::CreateCanvas(runtime);
    Canvas& canvas = *object.Get<Canvas>();
    // 2220 x 1050 pixels of safe area: the height limits the scale.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1050.f / 1080.f);
    EXPECT_NEAR(canvas.Size().x, 2220.f * 1080.f / 1050.f, 0.01f);
    EXPECT_NEAR(canvas.Size().y, 1080.f, 0.01f);

    Button& corner = ui::CreateButton(object, "Pause", "", "", {}, {100.f, 100.f});
    UIRect& rect = *corner.Object().Get<UIRect>();
    rect.anchorMin = rect.anchorMax = {0.f, 1.f};  // the top-left corner
    rect.pivot = {0.f, 1.f};
    rect.SetAnchoredPosition({});
    const auto c = rect.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_NEAR(c[1].x, 120.f, 0.01f);
    EXPECT_NEAR(c[1].y, 1080.f, 0.01f);
    EXPECT_NEAR(c[0].y, 1080.f - 100.f * 1050.f / 1080.f, 0.01f);
    UISystem& ui = UISystem::Of(runtime);
    EXPECT_EQ(ui.WidgetAt({150.f, 40.f}), &corner);
    EXPECT_EQ(ui.WidgetAt({60.f, 40.f}), nullptr) << "the notch is not part of the interface";

    // Bottom-right: the corner inset keeps it off the rounded edge.
    rect.anchorMin = rect.anchorMax = rect.pivot = {1.f, 0.f};
    rect.SetAnchoredPosition({});
    const auto d = rect.WorldCorners();
    EXPECT_NEAR(d[3].x, 2400.f - 60.f, 0.01f);
    EXPECT_NEAR(d[3].y, 30.f, 0.01f);

    // A backdrop canvas reaches under the notch and the corners.
    Canvas& backdrop = *ui::CreateCanvas(runtime, "Backdrop").Get<Canvas>();
    backdrop.keepToSafeArea = false;
    EXPECT_EQ(backdrop.LayoutArea(), (Rect{0.f, 0.f, 2400.f, 1080.f}));
    EXPECT_FLOAT_EQ(backdrop.ScaleFactor(), 1.f);
    EXPECT_NEAR(backdrop.Size().x, 2400.f, 0.01f);
  }
  Screen::Reset();
  EXPECT_EQ(Screen::SafeAreaInsets(), Screen::Insets{});
}

}  // namespace
