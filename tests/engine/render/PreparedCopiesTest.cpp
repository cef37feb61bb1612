#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/PreparedCopies.h"
#include "render/SdlRenderDevice.h"

namespace {

constexpr int kSize = 96;

// A picture whose every texel differs, with alpha from clear to opaque across it, so that a wrong
// texel, a lost tint or a doubled blend shows.
std::vector<std::uint8_t> Gradient(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = 160;
      p[3] = static_cast<std::uint8_t>((x + y) * 255 / std::max(1, w + h - 2));
    }
  }
  return rgba;
}

std::vector<std::uint8_t> Flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    rgba[i + 3] = 255;
  }
  return rgba;
}

int LargestDifference(const PixelImage& a, const PixelImage& b) {
  if (a.rgba.size() != b.rgba.size()) return 256;
  int most = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    most = std::max(most, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
  }
  return most;
}

// One frame as the render stage draws it: the picture over a grey ground, then the frame's end.
PixelImage DrawFrame(SdlRenderDevice& device, const TextureQuad& quad) {
  device.Clear(Color::FromBytes(90, 100, 110));
  device.DrawTexture(quad);
  PixelImage image = device.Capture();
  device.EndFrame();
  return image;
}

struct Case {
  const char* name;
  Rect destination;
  Color tint;
  BlendMode blend;
  bool copied = true;   // drawn from a copy from the third frame on
  bool opaque = false;  // a picture without alpha (kept in the screen's layout, lending nothing)
};

// The software renderer draws a picture it would stretch or tint the same way in frame after
// frame from a copy made once; the picture must come out as SDL draws it directly (within SDL's
// own rounding between its blitters), whether stretched up, shrunk, tinted, faded or added, made
// by our rows from the pixels a picture lends or by SDL from one without alpha. One
// reaching past the view's edge is mixed whole by our own rows from the picture itself, frame
// after frame (a copy of it would be made whole).
TEST(PreparedCopies, PicturesDrawnFromTheirCopyLookAsDrawnDirectly) {
  const Case cases[] = {
      {"stretched up", {10.f, 8.f, 70.f, 50.f}, Color::White(), BlendMode::Alpha},
      {"shrunk and tinted", {20.f, 20.f, 13.f, 11.f}, {1.f, 0.8f, 0.5f, 1.f}, BlendMode::Alpha},
      {"at its own size, faded", {5.f, 5.f, 32.f, 32.f}, {1.f, 1.f, 1.f, 0.4f}, BlendMode::Alpha},
      {"stretched past the edge",
       {60.f, 50.f, 64.f, 64.f},
       {0.6f, 1.f, 1.f, 1.f},
       BlendMode::Alpha,
       false},
      {"added, faded", {12.f, 30.f, 48.f, 40.f}, {1.f, 1.f, 1.f, 0.3f}, BlendMode::Additive},
      {"opaque, stretched and faded",
       {10.f, 8.f, 70.f, 50.f},
       {1.f, 0.7f, 1.f, 0.6f},
       BlendMode::Alpha,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = SdlRenderDevice::CreateHeadless(kSize, kSize);
    ASSERT_NE(device, nullptr);
    std::vector<std::uint8_t> pixels = Gradient(32, 32);
    if (c.opaque) {
      for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    }
    const std::unique_ptr<Texture> texture = device->CreateTexture(32, 32, pixels.data());
    ASSERT_NE(texture, nullptr);
    TextureQuad quad;
    quad.texture = texture.get();
    quad.destination = c.destination;
    quad.tint = c.tint;
    quad.blend = c.blend;

    device->ResetStats();
    const PixelImage direct = DrawFrame(*device, quad);
    EXPECT_EQ(device->Stats().prepared, 0) << "a picture drawn once is drawn as it is";
    (void)DrawFrame(*device, quad);  // the copy is made
    device->ResetStats();
    const PixelImage copied = DrawFrame(*device, quad);
    EXPECT_EQ(device->Stats().prepared > 0, c.copied);
    EXPECT_EQ(device->Stats().count[SdlRenderDevice::DrawStats::kScaled] > 0, !c.copied);
    EXPECT_LE(LargestDifference(direct, copied), 2);
  }
}

// What a copy was made from changes: a render target's pixels from frame to frame, a freed
// picture's place taken by another. Neither may show an old copy.
TEST(PreparedCopies, ACopyNeverShowsPixelsThatAreGone) {
  auto device = SdlRenderDevice::CreateHeadless(kSize, kSize);
  ASSERT_NE(device, nullptr);
  const auto centre = [&] { return device->Capture().At(kSize / 2, kSize / 2); };

  const std::unique_ptr<RenderTarget> target = device->CreateTarget(16, 16, true);
  ASSERT_NE(target, nullptr);
  TextureQuad quad;
  quad.texture = target.get();
  quad.destination = {8.f, 8.f, 80.f, 80.f};
  for (const Color colour : {Color::FromBytes(255, 0, 0), Color::FromBytes(255, 0, 0),
                             Color::FromBytes(255, 0, 0), Color::FromBytes(0, 0, 255)}) {
    device->SetTarget(target.get());
    device->Clear(colour);
    device->SetTarget(nullptr);
    (void)DrawFrame(*device, quad);
    EXPECT_EQ(centre(), colour);
  }

  for (const std::uint8_t green : {40, 200}) {
    SCOPED_TRACE(static_cast<int>(green));
    device->ResetStats();
    const std::vector<std::uint8_t> pixels = Flat(16, 16, 0, green, 0);
    const std::unique_ptr<Texture> picture = device->CreateTexture(16, 16, pixels.data());
    quad.texture = picture.get();
    for (int frame = 0; frame < 3; ++frame) (void)DrawFrame(*device, quad);
    EXPECT_GT(device->Stats().prepared, 0);
    EXPECT_EQ(centre(), Color::FromBytes(0, green, 0));
  }
}

// A sliced frame whose middle is clear (the focus ring round a button over the whole screen)
// stretches that middle over most of the screen: it is left out, neither mixed nor copied, and the
// picture is the same. A part with one texel of the least alpha, or the whole frame, is drawn.
TEST(PreparedCopies, APartOfAPictureWithNothingToShowIsLeftOut) {
  constexpr int kFrame = 24, kBorder = 6;
  std::vector<std::uint8_t> frame = Flat(kFrame, kFrame, 250, 200, 40);
  for (int y = kBorder; y < kFrame - kBorder; ++y) {
    for (int x = kBorder; x < kFrame - kBorder; ++x) {
      std::uint8_t* p = &frame[static_cast<std::size_t>((y * kFrame + x) * 4)];
      p[3] = 0;  // its colour kept: only the alpha makes it clear
    }
  }
  std::vector<std::uint8_t> faint = frame;
  faint[static_cast<std::size_t>(((kFrame / 2) * kFrame + kFrame / 2) * 4 + 3)] = 1;
  const float middle = static_cast<float>(kFrame - 2 * kBorder);
  struct PartCase {
    const char* name;
    const std::vector<std::uint8_t>* pixels;
    Rect source;
    BlendMode blend;
    bool leftOut;
  };
  const PartCase cases[] = {
      {"the clear middle", &frame, {6.f, 6.f, middle, middle}, BlendMode::Alpha, true},
      {"the clear middle, added", &frame, {6.f, 6.f, middle, middle}, BlendMode::Additive, true},
      {"a middle with one faint texel",
       &faint,
       {6.f, 6.f, middle, middle},
       BlendMode::Alpha,
       false},
      {"the whole frame", &frame, {0.f, 0.f, 24.f, 24.f}, BlendMode::Alpha, false},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = SdlRenderDevice::CreateHeadless(kSize, kSize);
    ASSERT_NE(device, nullptr);
    const std::unique_ptr<Texture> texture =
        device->CreateTexture(kFrame, kFrame, c.pixels->data());
    ASSERT_NE(texture, nullptr);
    TextureQuad quad;
    quad.texture = texture.get();
    quad.source = c.source;
    quad.destination = {4.f, 6.f, 88.f, 80.f};
    quad.tint = {1.f, 0.9f, 0.8f, 1.f};
    quad.blend = c.blend;
    TextureQuad nothing = quad;
    nothing.tint = Color::Clear();
    const PixelImage ground = DrawFrame(*device, nothing);
    device->ResetStats();
    PixelImage drawn;
    for (int frameDrawn = 0; frameDrawn < 3; ++frameDrawn) drawn = DrawFrame(*device, quad);
    EXPECT_EQ(device->Stats().clear, c.leftOut ? 3 : 0);
    EXPECT_EQ(device->Stats().prepared > 0, !c.leftOut);
    if (c.leftOut) {
      EXPECT_EQ(LargestDifference(ground, drawn), 0);
    } else {
      EXPECT_GT(LargestDifference(ground, drawn), 0);
    }
  }
}

// A glyph repeated in a fading text is drawn twice a frame at a new strength each frame: each
// strength's copy is made and never drawn again. Those go after a few frames instead of filling
// the budget; a copy drawn again in a later frame, even one frame in seven (the large map's
// pictures), stays and is not made again.
TEST(PreparedCopies, CopiesDrawnOnlyInTheFrameTheyWereMadeGoSoon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  SDL_Texture* glyph =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 16, 16);
  ASSERT_NE(glyph, nullptr);
  const std::vector<std::uint8_t> pixels = Gradient(16, 16);
  SDL_UpdateTexture(glyph, nullptr, pixels.data(), 16 * 4);
  {
    PreparedCopies copies;
    const auto draw = [&](std::uint32_t tint, int width) {
      const PreparedCopies::Key key{glyph, 0, 0, 16, 16, width, 20, tint};
      bool made = false;
      return copies.Get(renderer, key, SDL_PIXELFORMAT_ARGB8888, true, made);
    };
    constexpr std::uint32_t kSteady = 0xffffffffu;
    std::size_t most = 0;
    for (int frame = 0; frame < 120; ++frame) {
      const auto fading = 0xffffff00u | static_cast<std::uint32_t>(frame);
      (void)draw(fading, 24);
      EXPECT_NE(draw(fading, 24), nullptr) << "drawn twice in one frame: made";
      if (frame % 7 == 0) {
        (void)draw(kSteady, 30);
        EXPECT_NE(draw(kSteady, 30), nullptr);
      }
      copies.EndFrame();
      most = std::max(most, copies.Count());
    }
    EXPECT_LE(most, PreparedCopies::kFramesOnTrial + 2);
    // One copy a frame for the fade, and the steady one once.
    EXPECT_EQ(copies.Made(), 120u + 1u);
  }
  SDL_DestroyTexture(glyph);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
