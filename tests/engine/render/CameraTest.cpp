#include <gtest/gtest.h>

#include "HeadlessRenderFixture.h"
#include "render/LineRenderer.h"
#include "render/SpriteRenderer.h"

namespace {

// Projection needs no device: headless game code asks where a building is on screen.
struct ProjectionCase {
  const char* name;
  int screenW, screenH;
  float orthographicSize;
  Vec2 cameraAt;
  float cameraRotation;
  Vec2 world;
  Vec2 expected;  // pixels from the top-left corner, y down
};

class CameraProjection : public testing::TestWithParam<ProjectionCase> {
 protected:
  ~CameraProjection() override { Screen::Reset(); }
  Runtime runtime_;
};

TEST_P(CameraProjection, WorldToScreenAndBack) {
  const ProjectionCase& c = GetParam();
  Screen::SetSize(c.screenW, c.screenH);
  SceneObject& object = runtime_.CreateObject("Main Camera");
  object.GetTransform().SetPosition(c.cameraAt);
  object.GetTransform().SetRotation(c.cameraRotation);
  Camera& camera = object.Add<Camera>();
  camera.orthographicSize = c.orthographicSize;

  const Vec2 screen = camera.WorldToScreenPoint(c.world);
  EXPECT_NEAR(screen.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(screen.y, c.expected.y, 1e-3f);
  const Vec2 back = camera.ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, c.world.x, 1e-3f);
  EXPECT_NEAR(back.y, c.world.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjection,
    testing::Values(ProjectionCase{"centre", 1280, 720, 5.f, {0, 0}, 0.f, {0, 0}, {640, 360}},
                    // 72 pixels per unit: up in the world is up on the screen
                    ProjectionCase{"upRight", 1280, 720, 5.f, {0, 0}, 0.f, {1, 2}, {712, 216}},
                    ProjectionCase{"topEdge", 1280, 720, 5.f, {0, 0}, 0.f, {0, 5}, {640, 0}},
                    ProjectionCase{
                        "followsCamera", 1280, 720, 5.f, {10, -3}, 0.f, {10, -3}, {640, 360}},
                    // a larger size shows more world, smaller on screen
                    ProjectionCase{"zoomedOut", 1280, 720, 10.f, {0, 0}, 0.f, {1, 0}, {676, 360}},
                    // a portrait phone keeps the height as the measure
                    ProjectionCase{"portrait", 1080, 1920, 8.f, {0, 0}, 0.f, {-2, -4}, {300, 1440}},
                    // a camera turned 90 degrees counter-clockwise sees world +x pointing down
                    ProjectionCase{"rotated", 1280, 720, 5.f, {0, 0}, 90.f, {1, 0}, {640, 432}}),
    [](const testing::TestParamInfo<ProjectionCase>& test) { return test.param.name; });

TEST(CameraMain, PrefersTheTaggedCameraThenAScreenCamera) {
  Runtime runtime;
  EXPECT_EQ(Camera::Main(), nullptr);
  SceneObject& photo = runtime.CreateObject("TargetCamera");
  Camera& photoCamera = photo.Add<Camera>();
  photoCamera.targetTexture = std::make_shared<RenderTexture>(64, 64);
  EXPECT_EQ(Camera::Main(), nullptr);  // a texture camera is nobody's main camera
  Camera& screen = runtime.CreateObject("Screen").Add<Camera>();
  EXPECT_EQ(Camera::Main(), &screen);
  SceneObject& tagged = runtime.CreateObject("Main Camera");
  tagged.SetTag("MainCamera");
  Camera& main = tagged.Add<Camera>();
  EXPECT_EQ(Camera::Main(), &main);
  tagged.SetActive(false);
  EXPECT_EQ(Camera::Main(), &screen);
}

class RenderTextureTest : public HeadlessRenderTest {
 protected:
  RenderTextureTest() {
    assets_.Square("test/red", "#ff0000");
    assets_.Square("test/blue", "#0000ff");
  }
};

// The wanted target's photo: a camera of its own, on for one frame, drawing into a texture that
// keeps the picture after the camera is off.
TEST_F(RenderTextureTest, ACameraDrawsIntoItsTextureAndTheTextureKeepsThePicture) {
  AddCamera();
  SceneObject& target = runtime_.CreateObject("Target");
  target.GetTransform().SetPosition({20.f, 0.f});
  target.Add<SpriteRenderer>(Sprite("test/blue"));
  SceneObject& photo = runtime_.CreateObject("TargetCamera", &target);
  Camera& camera = photo.Add<Camera>();
  camera.orthographicSize = 1.f;  // 32 pixels per unit on a 64 x 64 texture
  camera.backgroundColor = Color::FromBytes(0, 255, 0);
  camera.targetTexture = std::make_shared<RenderTexture>(64, 64);
  EXPECT_EQ(camera.targetTexture->Texture(), nullptr);

  const PixelImage screen = Frame();
  RenderTarget* texture = camera.targetTexture->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(camera.targetTexture->DrawCount(), 1u);
  PixelImage picture = device_->Capture(*texture);
  ASSERT_EQ(picture.width, 64);
  EXPECT_TRUE(Near(picture.At(32, 32), {0.f, 0.f, 1.f, 1.f}));  // the target, 32 px wide
  EXPECT_TRUE(Near(picture.At(2, 2), {0.f, 1.f, 0.f, 1.f}));    // the photo's background
  EXPECT_TRUE(Near(screen.At(160, 90), Color::Black()));        // the screen camera sees none

  photo.SetActive(false);
  target.GetTransform().SetPosition({25.f, 0.f});
  Frame();
  EXPECT_EQ(camera.targetTexture->DrawCount(), 1u);
  picture = device_->Capture(*texture);
  EXPECT_TRUE(Near(picture.At(32, 32), {0.f, 0.f, 1.f, 1.f}));

  // The texture can be shown by anything that draws through the device (the UI's raw image).
  render_->AddOverlay([&](RenderDevice& d) {
    TextureQuad quad;
    quad.texture = camera.targetTexture->Texture();
    quad.destination = {0.f, 0.f, 64.f, 64.f};
    d.DrawTexture(quad);
  });
  const PixelImage shown = Frame();
  EXPECT_TRUE(Near(shown.At(32, 32), {0.f, 0.f, 1.f, 1.f}));
  EXPECT_TRUE(Near(shown.At(2, 2), {0.f, 1.f, 0.f, 1.f}));
}

TEST_F(RenderTextureTest, AViewportCameraDrawsOnlyIntoItsPartOfTheScreen) {
  Camera& camera = AddCamera();
  camera.viewport = {0.5f, 0.f, 0.5f, 1.f};  // the right half: 160 x 180 pixels
  camera.backgroundColor = Color::FromBytes(0, 255, 0);
  SceneObject& object = runtime_.CreateObject("Sprite");
  object.Add<SpriteRenderer>(Sprite("test/red")).size = {20.f, 1.f};  // wider than the view
  const PixelImage image = Frame();
  EXPECT_TRUE(Near(image.At(240, 90), {1.f, 0.f, 0.f, 1.f}));  // the view's centre
  EXPECT_TRUE(Near(image.At(240, 20), {0.f, 1.f, 0.f, 1.f}));
  EXPECT_TRUE(Near(image.At(80, 90), Color::Black()));  // clipped away from the left half
  EXPECT_NEAR(camera.WorldToScreenPoint({0.f, 0.f}).x, 240.f, 1e-3f);
}

TEST_F(RenderTextureTest, LinesDrawBetweenTheirPointsInWorldOrLocalSpace) {
  AddCamera();
  SceneObject& bubble = runtime_.CreateObject("Bubble");
  bubble.GetTransform().SetPosition({-4.f, 2.f});
  LineRenderer& arrow = bubble.Add<LineRenderer>();
  arrow.useWorldSpace = false;
  arrow.width = 0.5f;  // 9 pixels
  arrow.color = {1.f, 0.f, 0.f, 1.f};
  arrow.SetPosition(0, {0.f, 0.f});
  arrow.SetPosition(1, {4.f, 0.f});
  EXPECT_EQ(arrow.PositionCount(), 2);

  SceneObject& other = runtime_.CreateObject("Line");
  LineRenderer& line = other.Add<LineRenderer>();
  line.width = 0.5f;
  line.color = {0.f, 0.f, 1.f, 1.f};
  line.points = {{0.f, -3.f}, {0.f, -1.f}};

  const PixelImage image = Frame();
  // The arrow runs from (-4, 2) to (0, 2): pixels (88..160, 54).
  EXPECT_TRUE(Near(image.At(124, 54), {1.f, 0.f, 0.f, 1.f}));
  EXPECT_TRUE(Near(image.At(124, 54 + 3), {1.f, 0.f, 0.f, 1.f}));
  EXPECT_TRUE(Near(image.At(124, 54 + 8), Color::Black()));
  EXPECT_TRUE(Near(image.At(170, 54), Color::Black()));
  // The world-space line runs from (0, -3) to (0, -1): pixels (160, 108..144).
  EXPECT_TRUE(Near(image.At(160, 126), {0.f, 0.f, 1.f, 1.f}));
  EXPECT_TRUE(Near(image.At(160, 100), Color::Black()));

  arrow.SetPosition(1, {1.85f, 0.f});  // the pointer's second point moves with the bubble
  bubble.GetTransform().SetPosition({-4.f, 0.f});
  const PixelImage moved = Frame();
  EXPECT_TRUE(Near(moved.At(100, 90), {1.f, 0.f, 0.f, 1.f}));
  EXPECT_TRUE(Near(moved.At(124, 90), Color::Black()));
  EXPECT_TRUE(Near(moved.At(124, 54), Color::Black()));
}

}  // namespace
