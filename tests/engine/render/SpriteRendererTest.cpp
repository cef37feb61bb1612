#include <SDL_image.h>

#include <functional>

#include "HeadlessRenderFixture.h"
#include "render/RenderTexture.h"
#include "render/SpriteRenderer.h"

namespace {

const Color kRed{1.f, 0.f, 0.f, 1.f};
const Color kBlue{0.f, 0.f, 1.f, 1.f};
const Color kGreen{0.f, 1.f, 0.f, 1.f};
const Color kBlack = Color::Black();

class SpriteRendererTest : public HeadlessRenderTest {
 protected:
  SpriteRendererTest() {
    assets_.Square("test/red", "#ff0000");
    assets_.Square("test/blue", "#0000ff");
    assets_.Square("test/white", "#ffffff");
  }

  SpriteRenderer& AddSprite(const std::string& sprite, Vec2 at, int order = 0) {
    SceneObject& object = runtime_.CreateObject(sprite);
    object.GetTransform().SetPosition(at);
    SpriteRenderer& r = object.Add<SpriteRenderer>(Sprite(sprite));
    r.sortingOrder = order;
    return r;
  }
};

// 18 pixels per world unit, the origin at pixel (160, 90), y up in the world and down on screen.
TEST_F(SpriteRendererTest, SpritesAppearWhereTheCameraSeesThem) {
  AddCamera();
  AddSprite("test/red", {-4.f, 0.f});
  AddSprite("test/blue", {4.f, 2.f});
  const PixelImage image = Frame();
  ASSERT_FALSE(image.Empty());

  struct Case {
    int x, y;
    Color expected;
  } cases[] = {
      {88, 90, kRed},     // the red sprite's centre
      {80, 82, kRed},     // inside its 18-pixel square
      {100, 90, kBlack},  // just right of it
      {232, 54, kBlue},   // (4, 2): 72 px right, 36 px up
      {232, 90, kBlack},  // below the blue sprite
      {160, 90, kBlack},  // the middle of the screen is empty
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(image.At(c.x, c.y), c.expected))
        << "pixel (" << c.x << ", " << c.y << ") is " << image.At(c.x, c.y).r << ","
        << image.At(c.x, c.y).g << "," << image.At(c.x, c.y).b;
  }
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SpriteRendererTest, SortingOrderThenCreationOrderDecideWhatIsOnTop) {
  AddCamera();
  AddSprite("test/red", {-2.f, 0.f}, 5);
  AddSprite("test/blue", {-2.f, 0.f}, 0);  // created later but ordered below
  AddSprite("test/red", {2.f, 0.f}, 0);
  AddSprite("test/blue", {2.f, 0.f}, 0);  // same order: the later one is on top
  const PixelImage image = Frame();
  EXPECT_TRUE(Near(image.At(160 - 36, 90), kRed));
  EXPECT_TRUE(Near(image.At(160 + 36, 90), kBlue));
}

TEST_F(SpriteRendererTest, ColourEnabledFlagAndSpriteSwapShowOnTheNextFrame) {
  AddCamera();
  SpriteRenderer& sprite = AddSprite("test/white", {0.f, 0.f});
  sprite.color = kGreen;
  EXPECT_TRUE(Near(Frame().At(160, 90), kGreen));

  sprite.color = {1.f, 1.f, 1.f, 0.5f};
  EXPECT_TRUE(Near(Frame().At(160, 90), {0.5f, 0.5f, 0.5f, 1.f}, 0.03f));

  sprite.color = Color::White();
  sprite.sprite = "test/blue";
  EXPECT_TRUE(Near(Frame().At(160, 90), kBlue));

  sprite.SetEnabled(false);
  EXPECT_TRUE(Near(Frame().At(160, 90), kBlack));
  sprite.SetEnabled(true);
  sprite.Object().SetActive(false);
  EXPECT_TRUE(Near(Frame().At(160, 90), kBlack));
}

TEST_F(SpriteRendererTest, SizeScaleAndRotationShapeTheSprite) {
  AddCamera();
  SpriteRenderer& wide = AddSprite("test/red", {0.f, 2.f});
  wide.size = {6.f, 1.f};  // 108 x 18 pixels
  SpriteRenderer& tall = AddSprite("test/blue", {0.f, -2.f});
  tall.GetTransform().SetLocalScale({3.f, 1.f});
  tall.GetTransform().SetLocalRotation(90.f);  // now 1 wide and 3 tall
  const PixelImage image = Frame();
  EXPECT_TRUE(Near(image.At(160 + 50, 54), kRed));
  EXPECT_TRUE(Near(image.At(160 + 60, 54), kBlack));
  EXPECT_TRUE(Near(image.At(160, 126 + 24), kBlue));
  EXPECT_TRUE(Near(image.At(160 + 24, 126), kBlack));
}

TEST_F(SpriteRendererTest, CullingMaskHidesLayersTheCameraDoesNotDraw) {
  Camera& camera = AddCamera();
  SpriteRenderer& sprite = AddSprite("test/red", {0.f, 0.f});
  sprite.Object().SetLayer(5);
  camera.cullingMask = ~(1u << 5);
  EXPECT_TRUE(Near(Frame().At(160, 90), kBlack));
  camera.cullingMask = 1u << 5;
  EXPECT_TRUE(Near(Frame().At(160, 90), kRed));
}

TEST_F(SpriteRendererTest, OnlyWhatTheCameraSeesIsDrawn) {
  Camera& camera = AddCamera();
  AddSprite("test/red", {0.f, 0.f});
  AddSprite("test/blue", {40.f, 0.f});
  Frame();
  EXPECT_EQ(render_->LastDrawCount(), 1u);
  camera.GetTransform().SetPosition({40.f, 0.f});
  EXPECT_TRUE(Near(Frame().At(160, 90), kBlue));
  EXPECT_EQ(render_->LastDrawCount(), 1u);
}

TEST_F(SpriteRendererTest, NoCameraGivesABlackScreenAndOverlaysDrawOnTop) {
  AddSprite("test/red", {0.f, 0.f});
  std::vector<int> calls;
  render_->AddOverlay(
      [&](RenderDevice& d) {
        calls.push_back(2);
        d.FillRect({0.f, 0.f, 10.f, 10.f}, kBlue);
      },
      2);
  const RenderSystem::OverlayId first = render_->AddOverlay(
      [&](RenderDevice& d) {
        calls.push_back(1);
        d.FillRect({0.f, 0.f, 10.f, 10.f}, kGreen);
      },
      1);
  const PixelImage image = Frame();
  EXPECT_TRUE(Near(image.At(160, 90), kBlack));
  EXPECT_TRUE(Near(image.At(5, 5), kBlue));
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  render_->RemoveOverlay(first);
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(SpriteRendererTest, ScreenshotWritesThePictureToAPng) {
  AddCamera();
  AddSprite("test/red", {-4.f, 0.f});
  Frame();
  const std::string path = assets_.Root() + "/shot.png";
  ASSERT_TRUE(device_->SaveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, kWidth);
  EXPECT_EQ(rgba->h, kHeight);
  const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + 90 * rgba->pitch + 88 * 4;
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  EXPECT_FALSE(device_->SaveScreenshot(assets_.Root() + "/no/such/folder/shot.png"));
}

}  // namespace

namespace {

// The ground under a whole map, far larger than the view: only the part in view is drawn, and it
// is drawn where the whole picture would be (its two halves meet at the same pixel), also while
// mirrored.
TEST_F(SpriteRendererTest, APictureFarLargerThanTheViewShowsItsVisiblePartInPlace) {
  assets_.Write("art/test/halves.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"1\">"
                "<rect width=\"1\" height=\"1\" fill=\"#ff0000\"/>"
                "<rect x=\"1\" width=\"1\" height=\"1\" fill=\"#0000ff\"/></svg>");
  AddCamera();
  // 20,000 units (360,000 pixels) wide: its halves meet 3 units right of the view's centre.
  SpriteRenderer& ground = AddSprite("test/halves", {3.f, 0.f});
  ground.size = {20000.f, 20000.f};
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as it is");
    ground.flipX = mirrored;
    const Color left = mirrored ? kBlue : kRed;
    const Color right = mirrored ? kRed : kBlue;
    for (int frame = 0; frame < 2; ++frame) {
      const PixelImage image = Frame();
      EXPECT_TRUE(Near(image.At(2, 2), left));
      EXPECT_TRUE(Near(image.At(160 + 54 - 3, 90), left));
      EXPECT_TRUE(Near(image.At(160 + 54 + 3, 90), right));
      EXPECT_TRUE(Near(image.At(kWidth - 2, kHeight - 2), right));
    }
  }
}

// A sprite drawn at one size frame after frame is rasterised at exactly that size, stretched
// over it as it is drawn: a wide picture drawn square fills the square to its corners.
TEST_F(SpriteRendererTest, ASteadySpriteIsRasterisedAtItsDrawnSize) {
  assets_.Write("art/test/wide.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\">"
                "<rect width=\"200\" height=\"50\" fill=\"#00ff00\"/></svg>");
  AddCamera();
  SpriteRenderer& sprite = AddSprite("test/wide", {0.f, 0.f});
  sprite.size = {5.f, 5.f};  // 90 x 90 pixels, centred on (160, 90)
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const PixelImage image = Frame();
    for (const auto& [x, y] : {std::pair{116, 46}, {203, 46}, {116, 133}, {203, 133}}) {
      EXPECT_TRUE(Near(image.At(x, y), kGreen)) << x << "," << y;
    }
    EXPECT_TRUE(Near(image.At(112, 42), kBlack));
    EXPECT_TRUE(Near(image.At(208, 138), kBlack));
  }
}

// The level's sprites are also drawn by the minimap's camera and the target's photo, each at a
// size of its own, every frame. A sprite is steady in each camera that shows it, so that after
// a frame to settle every camera copies it at its exact size instead of stretching it.
TEST_F(SpriteRendererTest, ASpriteSeenByTwoCamerasIsSteadyInEach) {
  AddCamera();
  SceneObject& photo = runtime_.CreateObject("Photo");
  Camera& camera = photo.Add<Camera>();
  camera.orthographicSize = 2.f;  // 16 pixels per unit on a 64 x 64 texture, the screen's 18
  camera.targetTexture = std::make_shared<RenderTexture>(64, 64);
  SpriteRenderer& sprite = AddSprite("test/red", {0.f, 0.f});
  sprite.size = {1.5f, 1.5f};
  for (int frame = 0; frame < 2; ++frame) Frame();
  device_->ResetStats();
  const PixelImage screen = Frame();
  EXPECT_EQ(device_->Stats().count[SdlRenderDevice::DrawStats::kScaled], 0);
  EXPECT_EQ(device_->Stats().count[SdlRenderDevice::DrawStats::kCopyOpaque], 2);
  EXPECT_TRUE(Near(screen.At(160, 90), kRed));
  EXPECT_TRUE(Near(device_->Capture(*camera.targetTexture->Texture()).At(32, 32), kRed));
}

// The cameras of one frame share what they learn of each renderer (its layer, its bounds), and
// each frame learns it anew: renderers moved, put on another layer or switched off since the
// last frame are culled by what they are now, in every camera.
TEST_F(SpriteRendererTest, EveryCameraCullsByWhereRenderersAreThisFrame) {
  Camera& screen = AddCamera();
  screen.cullingMask = ~(1u << 5);  // the screen never shows layer 5
  SceneObject& photoObject = runtime_.CreateObject("Photo");
  photoObject.GetTransform().SetPosition({40.f, 0.f});
  Camera& photo = photoObject.Add<Camera>();
  photo.orthographicSize = 2.f;
  photo.backgroundColor = kBlack;
  photo.targetTexture = std::make_shared<RenderTexture>(64, 64);
  SpriteRenderer& red = AddSprite("test/red", {0.f, 0.f});
  SpriteRenderer& blue = AddSprite("test/blue", {40.f, 0.f});
  blue.Object().SetLayer(5);
  const auto photoCentre = [&] {
    return device_->Capture(*photo.targetTexture->Texture()).At(32, 32);
  };

  PixelImage image = Frame();
  EXPECT_TRUE(Near(image.At(160, 90), kRed));
  EXPECT_TRUE(Near(photoCentre(), kBlue));
  EXPECT_EQ(render_->LastDrawCount(), 2u);

  // Swapped places and layers: the photo (drawn first) now sees red, the screen blue.
  red.GetTransform().SetPosition({40.f, 0.f});
  red.Object().SetLayer(5);
  blue.GetTransform().SetPosition({0.f, 0.f});
  blue.Object().SetLayer(0);
  image = Frame();
  EXPECT_TRUE(Near(image.At(160, 90), kBlue));
  EXPECT_TRUE(Near(photoCentre(), kRed));
  EXPECT_EQ(render_->LastDrawCount(), 2u);

  red.SetEnabled(false);
  image = Frame();
  EXPECT_TRUE(Near(image.At(160, 90), kBlue));
  EXPECT_TRUE(Near(photoCentre(), kBlack));
  EXPECT_EQ(render_->LastDrawCount(), 1u);
}

// What the render system keeps of its renderers between frames (the list, each one's object)
// never hides what changed since: the drawing order, a renderer joining or leaving, a move, and
// a camera drawn on its own after the frame.
TEST_F(SpriteRendererTest, WhatIsKeptOfTheRenderersFollowsTheirChanges) {
  assets_.Square("test/green", "#00ff00");
  Camera& camera = AddCamera();
  SpriteRenderer& red = AddSprite("test/red", {0.f, 0.f}, 0);
  AddSprite("test/blue", {0.f, 0.f}, 1);
  SpriteRenderer* green = nullptr;
  const auto alone = [&] {
    render_->RenderCamera(camera);
    return device_->Capture();
  };
  struct Step {
    const char* what;
    std::function<PixelImage()> change;
    Color expected;
  } steps[] = {
      {"as built", [&] { return Frame(); }, kBlue},
      {"red ordered above",
       [&] {
         red.sortingOrder = 2;
         return Frame();
       },
       kRed},
      {"green joins out of view",
       [&] {
         green = &AddSprite("test/green", {30.f, 0.f}, 5);
         return Frame();
       },
       kRed},
      {"green moved into view, one camera drawn alone",
       [&] {
         green->GetTransform().SetPosition({0.f, 0.f});
         return alone();
       },
       kGreen},
      {"green leaves",
       [&] {
         green->SetEnabled(false);
         return Frame();
       },
       kRed},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(Near(step.change().At(160, 90), step.expected)) << step.what;
  }
}

// A camera drawn now and then (the target's photo, every 10 to 30 seconds) finds its picture's
// rasters still there at its next picture, however long after the cache's usual few seconds it
// comes; once it stops, they go about twice its interval later.
TEST_F(SpriteRendererTest, ACameraDrawnNowAndThenKeepsItsRastersUntilItsNextPicture) {
  AddCamera();
  SceneObject& photoObject = runtime_.CreateObject("Photo");
  photoObject.GetTransform().SetPosition({40.f, 0.f});
  Camera& photo = photoObject.Add<Camera>();
  photo.orthographicSize = 2.f;
  photo.targetTexture = std::make_shared<RenderTexture>(64, 64);
  AddSprite("test/red", {40.f, 0.f});
  photoObject.SetActive(false);
  Assets& assets = Assets::Get();
  const auto picture = [&] {
    photoObject.SetActive(true);
    runtime_.Step();
    photoObject.SetActive(false);
    return assets.RastersMade();
  };
  const auto wait = [&](int frames) {
    for (int i = 0; i < frames; ++i) runtime_.Step();
  };
  constexpr int kInterval = 600;  // frames between pictures: twice the cache's usual keep
  const std::uint64_t first = picture();
  wait(kInterval);
  const std::uint64_t second = picture();
  EXPECT_EQ(second, first + 1) << "its interval not known yet: let go and made again";
  for (int n = 0; n < 3; ++n) {
    wait(kInterval);
    EXPECT_EQ(picture(), second) << "kept until the next picture";
  }
  const std::size_t held = assets.TextureCount();
  wait(3 * kInterval);
  EXPECT_LT(assets.TextureCount(), held) << "let go once the pictures stop";
}

// A sprite keeps its image's size between frames: another sprite, another pixelsPerUnit, the
// cache forgetting everything (a new folder) or finding the image broken when it is first drawn
// (the stand-in's size from then on) each give the size anew; a file changed while the cache
// remembers it does not.
TEST_F(SpriteRendererTest, TheImagesOwnSizeFollowsTheSpriteAndWhatTheCacheKnows) {
  assets_.Square("test/small", "#ff0000", 50);
  assets_.Square("test/big", "#ff0000", 200);
  assets_.Write("art/test/body.svg", "<!-- <svg width=\"50\" height=\"50\"> -->");
  AddCamera();
  SpriteRenderer& sprite = AddSprite("test/small", {0.f, 0.f});
  const float stand = Assets::kPlaceholderSize / 100.f;
  struct Step {
    const char* what;
    std::function<void()> change;
    Vec2 expected;
  } steps[] = {
      {"first asked", [] {}, {0.5f, 0.5f}},
      {"another sprite", [&] { sprite.sprite = Sprite("test/big"); }, {2.f, 2.f}},
      {"another pixelsPerUnit", [&] { sprite.pixelsPerUnit = 50.f; }, {4.f, 4.f}},
      {"the file changed, still remembered",
       [&] { assets_.Square("test/big", "#ff0000", 100); },
       {4.f, 4.f}},
      {"a new folder", [&] { Assets::Get().SetRoot(assets_.Root()); }, {2.f, 2.f}},
      {"cleared",
       [&] {
         assets_.Square("test/big", "#ff0000", 300);
         Assets::Get().Clear();
       },
       {6.f, 6.f}},
      {"a sound header",
       [&] {
         sprite.sprite = Sprite("test/body");
         sprite.pixelsPerUnit = 100.f;
       },
       {0.5f, 0.5f}},
      {"its body found broken when drawn", [&] { (void)Frame(); }, {stand, stand}},
      {"a size set",
       [&] {
         sprite.size = {3.f, 1.f};
       },
       {3.f, 1.f}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(sprite.LocalSize(), step.expected) << step.what;
  }
}

}  // namespace
