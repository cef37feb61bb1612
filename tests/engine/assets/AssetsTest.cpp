#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "../render/HeadlessRenderFixture.h"
#include "render/SpriteRenderer.h"

namespace {

const Color kMagenta{1.f, 0.f, 1.f, 1.f};

class AssetsTest : public HeadlessRenderTest {
 protected:
  SpriteRenderer& AddSprite(const std::string& sprite, Vec2 at) {
    SceneObject& object = runtime_.CreateObject(sprite);
    object.GetTransform().SetPosition(at);
    SpriteRenderer& r = object.Add<SpriteRenderer>(Sprite(sprite));
    r.size = {4.f, 4.f};  // 72 pixels: the 8-pixel checker cells show
    return r;
  }
};

TEST_F(AssetsTest, AMissingOrBrokenImageShowsTheCheckerAndIsReportedOnce) {
  struct Case {
    const char* name;
    const char* file;  // written under art/, or nullptr for none
    const char* content;
  } cases[] = {
      {"missing/house", nullptr, nullptr},
      {"broken/house", "art/broken/house.svg", "<svg this is not"},
      {"broken/png", "art/broken/png.png", "\x89PNG but no more"},
      // A sound header (read for the size) over a body the rasteriser finds no picture in: found
      // when it is first drawn.
      {"broken/body", "art/broken/body.svg", "<!-- <svg width=\"10\" height=\"10\"> -->"},
  };
  AddCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture::Errors().clear();
    if (c.file != nullptr) assets_.Write(c.file, c.content);
    SpriteRenderer& sprite = AddSprite(c.name, {0.f, 0.f});
    runtime_.Step();
    runtime_.Step();
    const PixelImage image = device_->Capture();
    // The checker alternates magenta and black; its centre is one or the other, a cell away
    // the other one.
    const Color a = image.At(164, 94);
    const Color b = image.At(164 + 9, 94);
    EXPECT_TRUE(Near(a, kMagenta) || Near(b, kMagenta));
    EXPECT_FALSE(Near(a, b));
    EXPECT_EQ(LogCapture::CountContaining(c.name), 1);
    EXPECT_EQ(LogCapture::Errors().size(), 1u);
    runtime_.Destroy(sprite.Object());
    runtime_.Step();
  }
  EXPECT_EQ(Assets::Get().FailureCount(), 4u);
  // Found broken, it is the stand-in from then on, size and all.
  EXPECT_TRUE(Assets::Get().Image("broken/body").placeholder);
  EXPECT_EQ(Assets::Get().Image("broken/body").width, Assets::kPlaceholderSize);
}

TEST_F(AssetsTest, ImagesKnowTheirOwnSizeAndAreCachedPerDrawnSize) {
  assets_.Write("art/wide.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\">"
                "<rect width=\"200\" height=\"50\" fill=\"#00ff00\"/></svg>");
  const Assets::ImageInfo info = Assets::Get().Image("wide");
  EXPECT_EQ(info.width, 200);
  EXPECT_EQ(info.height, 50);
  EXPECT_FALSE(info.placeholder);

  const auto small = Assets::Get().GetTexture("wide", 40);
  // Widths step upwards: 40 and 60 both give 64, 300 gives 512. Height keeps the image's 200:50
  // shape, so 64 wide is 16 high.
  const auto again = Assets::Get().GetTexture("wide", 60);  // the same 64-pixel step
  const auto large = Assets::Get().GetTexture("wide", 300);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small, again);
  EXPECT_EQ(small->Width(), 64);
  EXPECT_EQ(small->Height(), 16);
  EXPECT_EQ(large->Width(), 512);
  // A default Sprite gives no texture at all, not the checker, and logs nothing.
  EXPECT_EQ(Assets::Get().GetTexture(Sprite(), 10), nullptr);
  EXPECT_TRUE(LogCapture::Errors().empty());
}

TEST_F(AssetsTest, ExactSizesAreRasterisedOnceAndLetGoWhenNoOneUsesThem) {
  assets_.Write("art/wide.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\">"
                "<rect width=\"200\" height=\"50\" fill=\"#00ff00\"/></svg>");
  assets_.Square("flat", "#ff0000", 8);
  // Both sides are taken as asked, even though 90 by 70 is not the image's own 4:1 shape.
  std::shared_ptr<Texture> exact = Assets::Get().GetTextureAtSize("wide", 90, 70);
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->Width(), 90);
  EXPECT_EQ(exact->Height(), 70);
  EXPECT_EQ(Assets::Get().GetTextureAtSize("wide", 90, 70), exact);
  // Beyond the largest exact raster: the stepped one, as GetTexture gives it.
  EXPECT_EQ(Assets::Get().GetTextureAtSize("wide", 5000, 40),
            Assets::Get().GetTexture("wide", 5000));
  EXPECT_EQ(Assets::Get().GetTextureAtSize("missing", 10, 10)->Width(), Assets::kPlaceholderSize);

  // A weak pointer keeps nothing alive, so after the reset only the cache could still hold this
  // texture.
  const std::weak_ptr<Texture> unused = exact;
  exact.reset();
  const std::shared_ptr<Texture> held = Assets::Get().GetTextureAtSize("flat", 30, 30);
  const std::shared_ptr<Texture> inUse = Assets::Get().GetTextureAtSize("wide", 20, 20);
  for (int frame = 0; frame < 600; ++frame) {
    Assets::Get().EndFrame();
    (void)Assets::Get().GetTextureAtSize("wide", 20, 20);  // asked for every frame
  }
  EXPECT_TRUE(unused.expired());
  // Nobody asked for this one during the 600 frames, but `held` still owned it, so the cache must
  // return the same object, not a new raster.
  EXPECT_EQ(Assets::Get().GetTextureAtSize("flat", 30, 30), held);
  EXPECT_EQ(Assets::Get().GetTextureAtSize("wide", 20, 20), inUse);
}

// A caller keeping the raster it was given (every sprite does, for each camera) gets what a
// lookup by name would give, whatever changed: the sprite, the size, rasters let go, the cache
// cleared, the device changed.
TEST_F(AssetsTest, AKeptRasterIsWhatALookupWouldGive) {
  assets_.Write("art/wide.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\">"
                "<rect width=\"200\" height=\"50\" fill=\"#00ff00\"/></svg>");
  assets_.Square("flat", "#ff0000", 8);
  Assets& assets = Assets::Get();
  const auto sweep = [&] {
    for (int frame = 0; frame < 600; ++frame) assets.EndFrame();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    Sprite sprite;
    int width, height;
  } steps[] = {
      {"first asked", [] {}, "wide", 90, 70},
      {"asked again", [] {}, "wide", 90, 70},
      {"another size", [] {}, "wide", 40, 40},
      {"another sprite", [] {}, "flat", 40, 40},
      {"beyond the largest exact raster", [] {}, "wide", 5000, 40},
      {"missing", [] {}, "missing", 10, 10},
      {"back to the first", [] {}, "wide", 90, 70},
      {"after rasters were let go", sweep, "wide", 90, 70},
      {"after the cache was cleared", [&] { assets.Clear(); }, "wide", 90, 70},
      {"on another device",
       [&] {
         device_ = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
         render_->SetDevice(device_.get());
       },
       "wide", 90, 70},
  };
  Assets::KeptRaster kept;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Texture* given = assets.GetTextureAtSize(step.sprite, step.width, step.height, kept);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given, assets.GetTextureAtSize(step.sprite, step.width, step.height).get());
  }

  // Asked for only through the kept raster, frame after frame, it is not let go.
  const std::weak_ptr<Texture> drawn = assets.GetTextureAtSize("flat", 30, 30);
  Assets::KeptRaster flat;
  for (int frame = 0; frame < 600; ++frame) {
    ASSERT_EQ(assets.GetTextureAtSize("flat", 30, 30, flat), drawn.lock().get());
    assets.EndFrame();
  }
  EXPECT_FALSE(drawn.expired());
}

TEST_F(AssetsTest, ASizeComesFromTheFileWithoutRasterisingIt) {
  struct Case {
    const char* name;
    const char* root;  // the SVG's root element
    int width, height;
  } cases[] = {
      {"px", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\">", 200, 50},
      {"units", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\" height=\"0.5in\">", 96,
       48},
      {"box", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30.2 12\">", 31, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets_.Write(std::string("art/") + c.name + ".svg",
                  std::string(c.root) + "<rect width=\"10\" height=\"10\"/></svg>");
    const Assets::ImageInfo info = Assets::Get().Image(c.name);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_FALSE(info.placeholder);
    // Its own size, when asked for, is the declared one.
    const auto own = Assets::Get().GetTexture(c.name, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Width(), c.width);
    EXPECT_EQ(own->Height(), c.height);
  }
  EXPECT_EQ(Assets::Get().TextureCount(), 3u);
  EXPECT_TRUE(LogCapture::Errors().empty());
}

// What a frame shows, recorded in a dry run and rasterised at once, is what it shows when each
// picture is rasterised as the frame asks for it, pixel for pixel.
TEST_F(AssetsTest, ARecordedFrameIsRasterisedAtOnceAndDrawnTheSame) {
  const char* colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff"};
  AddCamera();
  for (int i = 0; i < 6; ++i) {
    const std::string name = "square" + std::to_string(i);
    assets_.Square(name, colours[i], 10 + 7 * i);
    SpriteRenderer& r = AddSprite(name, {-7.f + 2.8f * static_cast<float>(i), 0.f});
    r.size = {1.f + 0.4f * static_cast<float>(i), 2.f};
  }
  AddSprite("missing/one", {0.f, 3.f});
  assets_.Write("art/broken/body.svg", "<!-- <svg width=\"10\" height=\"10\"> -->");
  AddSprite("broken/body", {5.f, 3.f});
  runtime_.Step();
  const PixelImage asked = device_->Capture();  // each rasterised as it is drawn
  const std::size_t made = Assets::Get().TextureCount();
  EXPECT_EQ(made, 7u);  // the six squares and the broken one (the stand-in)
  Assets::Get().Clear();
  LogCapture::Errors().clear();

  Assets::Get().BeginRecording();
  render_->Draw();
  EXPECT_EQ(Assets::Get().TextureCount(), 0u);
  EXPECT_EQ(Assets::Get().RasteriseRecorded(), made);
  EXPECT_FALSE(Assets::Get().Recording());
  render_->Draw();
  EXPECT_EQ(Assets::Get().TextureCount(), made);  // the frame found them all
  const PixelImage recorded = device_->Capture();
  ASSERT_EQ(recorded.rgba.size(), asked.rgba.size());
  EXPECT_TRUE(recorded.rgba == asked.rgba);
  EXPECT_EQ(LogCapture::CountContaining("broken/body"), 1);
  EXPECT_EQ(LogCapture::CountContaining("missing/one"), 1);
  EXPECT_EQ(Assets::Get().RasteriseRecorded(), 0u);  // nothing recorded any more
}

// The game's window rasterises a picture's new size on a worker while it shows a size it has;
// the picture it then gets is the one made at once.
class NewSizesAside {
 public:
  explicit NewSizesAside(Assets::NewSizes how) { Assets::Get().SetNewSizes(how); }
  ~NewSizesAside() { Assets::Get().SetNewSizes(Assets::NewSizes::AtOnce); }
  NewSizesAside(const NewSizesAside&) = delete;
  NewSizesAside& operator=(const NewSizesAside&) = delete;
};

TEST_F(AssetsTest, ANewSizeIsMadeAsideWhileAnotherSizeIsShown) {
  assets_.Write("art/wide.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\">"
                "<rect width=\"100\" height=\"50\" fill=\"#00ff00\"/>"
                "<rect x=\"100\" width=\"100\" height=\"50\" fill=\"#0000ff\"/></svg>");
  Assets& assets = Assets::Get();
  const std::shared_ptr<Texture> atOnce = assets.GetTextureAtSize("wide", 40, 30);
  ASSERT_NE(atOnce, nullptr);
  // What a texture shows, copied onto the screen at its own size.
  const auto drawn = [&](Texture& texture) {
    device_->Clear({0.f, 0.f, 0.f, 1.f});
    TextureQuad quad;
    quad.texture = &texture;
    quad.destination = {0.f, 0.f, static_cast<float>(texture.Width()),
                        static_cast<float>(texture.Height())};
    device_->DrawTexture(quad);
    return device_->Capture().rgba;
  };
  const std::vector<std::uint8_t> wanted = drawn(*atOnce);
  assets.Clear();

  const NewSizesAside aside(Assets::NewSizes::AsideByNextFrame);
  // Nothing of it to show meanwhile: made there and then.
  const std::shared_ptr<Texture> first = assets.GetTextureAtSize("wide", 90, 70);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 90);
  const std::uint64_t made = assets.RastersMade();
  // A new size: the size it has, until the end of the frame; asked for twice, made once.
  Assets::KeptRaster kept;
  EXPECT_EQ(assets.GetTextureAtSize("wide", 40, 30), first);
  EXPECT_EQ(assets.GetTextureAtSize("wide", 40, 30, kept), first.get());
  EXPECT_EQ(assets.RastersMade(), made);
  EXPECT_EQ(assets.StandInsGiven(), 2u);
  assets.EndFrame();
  EXPECT_EQ(assets.RastersMadeAside(), 1u);
  Texture* after = assets.GetTextureAtSize("wide", 40, 30, kept);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, assets.GetTextureAtSize("wide", 40, 30).get());
  EXPECT_EQ(after->Width(), 40);
  EXPECT_EQ(after->Height(), 30);
  EXPECT_TRUE(drawn(*after) == wanted);
  // Stepped sizes (a picture changing size) go aside the same way.
  const std::shared_ptr<Texture> stepped = assets.GetTexture("wide", 1000);
  EXPECT_EQ(stepped->Width(), 90);  // the nearest size it has
  assets.EndFrame();
  EXPECT_GT(assets.GetTexture("wide", 1000)->Width(), 90);
  EXPECT_EQ(assets.RastersMadeAside(), 2u);
  EXPECT_TRUE(LogCapture::Errors().empty());
}

// A size finished aside becomes a texture at the start of a frame, never at its end: made after
// the frame's draws, its upload into an atlas page they use would make a GPU driver finish them
// first.
TEST_F(AssetsTest, WhatIsMadeAsideIsTakenAtTheStartOfAFrame) {
  assets_.Square("flat", "#ff0000", 8);
  Assets& assets = Assets::Get();
  const NewSizesAside aside(Assets::NewSizes::Aside);
  const std::shared_ptr<Texture> first = assets.GetTextureAtSize("flat", 16, 16);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(assets.GetTextureAtSize("flat", 48, 48), first);  // the worker makes 48 x 48
  const std::uint64_t before = assets.RastersMadeAside();
  bool taken = false;
  for (int frame = 0; frame < 1000 && !taken; ++frame) {
    assets.BeginFrame();
    taken = assets.RastersMadeAside() == before + 1u;
    // The frame's draws, during which the worker finishes.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    assets.EndFrame();
    if (!taken) {
      ASSERT_EQ(assets.RastersMadeAside(), before) << "taken at the end of frame " << frame;
    }
  }
  ASSERT_TRUE(taken);
  EXPECT_EQ(assets.GetTextureAtSize("flat", 48, 48)->Width(), 48);
}

// A raster being made when everything is forgotten (the level's assets cleared, another device)
// is dropped when it comes back: it is never stored for the new cache.
TEST_F(AssetsTest, WhatIsMadeAsideForAForgottenCacheIsDropped) {
  assets_.Square("flat", "#ff0000", 8);
  Assets& assets = Assets::Get();
  const NewSizesAside aside(Assets::NewSizes::Aside);
  const struct {
    const char* what;
    std::function<void()> forget;
  } cases[] = {
      {"cache cleared", [&] { assets.Clear(); }},
      {"another device",
       [&] {
         device_ = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
         render_->SetDevice(device_.get());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t madeAside = assets.RastersMadeAside();
    ASSERT_NE(assets.GetTextureAtSize("flat", 30, 30), nullptr);
    for (int side = 31; side < 40; ++side) (void)assets.GetTextureAtSize("flat", side, side);
    c.forget();
    assets.SetNewSizes(Assets::NewSizes::AsideByNextFrame);
    assets.EndFrame();  // waits for the worker
    assets.SetNewSizes(Assets::NewSizes::Aside);
    EXPECT_EQ(assets.RastersMadeAside(), madeAside);
    EXPECT_EQ(assets.TextureCount(), 0u);
    // And the sizes asked for before are made again when asked for again.
    ASSERT_NE(assets.GetTextureAtSize("flat", 30, 30), nullptr);
    EXPECT_EQ(assets.GetTextureAtSize("flat", 35, 35)->Width(), 30);
    assets.SetNewSizes(Assets::NewSizes::AsideByNextFrame);
    assets.EndFrame();
    assets.SetNewSizes(Assets::NewSizes::Aside);
    EXPECT_EQ(assets.GetTextureAtSize("flat", 35, 35)->Width(), 35);
    assets.Clear();
  }
}

TEST_F(AssetsTest, DataFilesAreReadAsTextAndAMissingOneIsReportedOnce) {
  assets_.Write("levels/level1.json", "{\"countdownTime\": 120}");
  EXPECT_EQ(Assets::Get().ReadText("levels/level1.json"), "{\"countdownTime\": 120}");
  EXPECT_TRUE(Assets::Get().Exists("levels/level1.json"));
  EXPECT_FALSE(Assets::Get().ReadText("levels/level9.json").has_value());
  EXPECT_FALSE(Assets::Get().ReadText("levels/level9.json").has_value());
  EXPECT_EQ(LogCapture::CountContaining("level9.json"), 1);
}

TEST(AssetsRoot, TheEnvironmentNamesTheFolderAndTheSourceTreeIsTheFallback) {
  TempAssets other;
  // Only a folder with the scene list counts as a folder of assets.
  ::setenv(Assets::kEnvironmentVariable, other.Root().c_str(), 1);
  // An empty root makes the store choose again, so each change to the variable or the folder needs
  // another call.
  Assets::Get().SetRoot("");
  EXPECT_EQ(Assets::Get().Root(), CINDERVALE_SOURCE_ASSETS);
  other.Write("scenes.json", "{}");
  Assets::Get().SetRoot("");
  EXPECT_EQ(Assets::Get().Root(), other.Root());
  ::unsetenv(Assets::kEnvironmentVariable);
  Assets::Get().SetRoot("");
  EXPECT_EQ(Assets::Get().Root(), CINDERVALE_SOURCE_ASSETS);
}

}  // namespace
