#include <gtest/gtest.h>

#include "HeadlessRenderFixture.h"
#include "render/FirstPicture.h"
#include "render/SpriteRenderer.h"

namespace {

class FirstPictureTest : public HeadlessRenderTest {
 protected:
  SpriteRenderer& Add(const std::string& sprite, Vec2 at, Vec2 size) {
    SceneObject& object = runtime_.CreateObject(sprite);
    object.GetTransform().SetPosition(at);
    SpriteRenderer& r = object.Add<SpriteRenderer>(Sprite(sprite));
    r.size = size;
    return r;
  }
};

// Everything the first picture shows is made beforehand, and so is what a camera into a texture
// that is off would show (a photo taken a moment later): the frames that follow, the photo's
// among them, rasterise nothing, and show what they would have shown without it.
TEST_F(FirstPictureTest, TheFirstPictureAndASwitchedOffPhotoNeedNoRasterAfterIt) {
  assets_.Square("test/red", "#ff0000");
  assets_.Square("test/green", "#00ff00");
  assets_.Square("test/blue", "#0000ff");
  AddCamera();
  Add("test/red", {-3.f, 0.f}, {2.f, 2.f});
  Add("test/green", {3.f, 0.f}, {1.f, 3.f});
  // Far from the screen camera: only the photo sees it, 32 pixels per unit.
  Add("test/blue", {40.f, 0.f}, {1.5f, 1.5f});
  SceneObject& photo = runtime_.CreateObject("Photo");
  photo.GetTransform().SetPosition({40.f, 0.f});
  Camera& camera = photo.Add<Camera>();
  camera.orthographicSize = 1.f;
  camera.targetTexture = std::make_shared<RenderTexture>(64, 64);
  photo.SetActive(false);
  runtime_.Step();  // the first frame, drawn as usual: the screen's pictures only
  const PixelImage expected = device_->Capture();
  ASSERT_EQ(Assets::Get().TextureCount(), 2u);
  Assets::Get().Clear();

  EXPECT_EQ(PrepareFirstPicture(runtime_, *render_), 3u);
  EXPECT_FALSE(Assets::Get().Recording());
  const PixelImage first = Frame();
  EXPECT_TRUE(first.rgba == expected.rgba);
  photo.SetActive(true);
  Frame();
  EXPECT_EQ(Assets::Get().TextureCount(), 3u);
  ASSERT_NE(camera.targetTexture->Texture(), nullptr);
  const PixelImage picture = device_->Capture(*camera.targetTexture->Texture());
  EXPECT_TRUE(Near(picture.At(32, 32), {0.f, 0.f, 1.f, 1.f}));
}

TEST_F(FirstPictureTest, WithoutADeviceNothingIsRecorded) {
  render_->SetDevice(nullptr);
  EXPECT_EQ(PrepareFirstPicture(runtime_, *render_), 0u);
  EXPECT_FALSE(Assets::Get().Recording());
}

}  // namespace
