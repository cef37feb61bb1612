#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/PixelRows.h"
#include "render/SdlRenderDevice.h"
#include "render/SoftwareCopy.h"

namespace {

// The device's software drawing (its own rows for blends onto the screen, the held-back clear,
// the copies made once of tinted pictures) checked against SDL's own software renderer drawing
// the same quads onto a surface of the screen's layout. Our rows mix exactly (see PixelRows);
// SDL's blitter (2.26) approximates, up to 2 off the exact mix for one blend, so where pictures
// overlap its picture may be 3 off ours. A picture misplaced, cut wrongly or tinted twice is off
// by far more.

constexpr int kW = 40, kH = 30;

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
};

// Alphas of 0, 255 and between, in every position of a row's groups of four.
Picture MakePicture(int w, int h, bool opaque, unsigned seed) {
  Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
  for (int i = 0; i < w * h; ++i) {
    const auto n = static_cast<unsigned>(i);
    std::uint8_t* px = &p.rgba[static_cast<std::size_t>(i) * 4];
    px[0] = static_cast<std::uint8_t>(n * 37u + seed);
    px[1] = static_cast<std::uint8_t>(n * 91u + 3u * seed);
    px[2] = static_cast<std::uint8_t>(n * 13u + 50u);
    px[3] = opaque       ? 255
            : i % 5 == 0 ? 0
            : i % 5 == 1 ? 255
                         : static_cast<std::uint8_t>(n * 53u + 17u);
  }
  return p;
}

struct Quad {
  const Picture* picture;
  Rect at;
  SDL_Color tint;
  BlendMode blend;
};

struct Scene {
  SDL_Color clear;
  std::optional<SDL_Rect> clip;
  std::vector<Quad> quads;
};

// SDL's software renderer alone, onto an XRGB surface.
std::vector<std::uint32_t> DrawWithSdl(const Scene& scene, const std::vector<const Picture*>& all) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::vector<SDL_Texture*> textures;
  for (const Picture* p : all) {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(p->w * p->h));
    for (std::size_t i = 0; i < argb.size(); ++i) {
      const std::uint8_t* px = &p->rgba[i * 4];
      argb[i] = std::uint32_t{px[3]} << 24 | std::uint32_t{px[0]} << 16 |
                std::uint32_t{px[1]} << 8 | px[2];
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p->w, p->h);
    SDL_UpdateTexture(t, nullptr, argb.data(), p->w * 4);
    // The device stretches plainly in software (the nearest texel), whatever the hint says.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    textures.push_back(t);
  }
  SDL_SetRenderDrawColor(renderer, scene.clear.r, scene.clear.g, scene.clear.b, 255);
  SDL_RenderClear(renderer);
  for (const Quad& q : scene.quads) {
    std::size_t index = 0;
    while (all[index] != q.picture) ++index;
    SDL_Texture* t = textures[index];
    SDL_SetTextureColorMod(t, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(t, q.tint.a);
    SDL_SetTextureBlendMode(
        t, q.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, scene.clip ? &*scene.clip : nullptr);
    const SDL_FRect to{q.at.x, q.at.y, q.at.width, q.at.height};
    SDL_RenderCopyF(renderer, t, nullptr, &to);
  }
  SDL_RenderFlush(renderer);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kW * kH));
  for (int y = 0; y < kH; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kW; ++x) out[static_cast<std::size_t>(y * kW + x)] = row[x];
  }
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return out;
}

Color ColorOf(SDL_Color c) {
  return Color::FromBytes(c.r, c.g, c.b, c.a);
}

// The largest difference of a channel between the device's picture and SDL's, and where.
std::string Compare(const PixelImage& image, const std::vector<std::uint32_t>& want, int& worst) {
  worst = 0;
  std::string where;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t w = want[static_cast<std::size_t>(y * kW + x)];
      const std::uint8_t* got = &image.rgba[static_cast<std::size_t>((y * kW + x) * 4)];
      const int wanted[3] = {static_cast<int>((w >> 16) & 0xffu),
                             static_cast<int>((w >> 8) & 0xffu), static_cast<int>(w & 0xffu)};
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(got[c] - wanted[c]);
        if (d > worst) {
          worst = d;
          where = "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " +
                  std::to_string(c) + ": " + std::to_string(got[c]) + " for SDL's " +
                  std::to_string(wanted[c]);
        }
      }
    }
  }
  return where;
}

// Draws the scene with the device, onto the screen and (`intoCamera`) into a camera's texture,
// three frames (tinted pictures are copied from a copy made once from the second on), each
// compared with SDL's drawing of it. Adds the device's counts of mixed and prepared draws.
void ExpectMatchesSdl(const Scene& scene, const Picture& ground, const Picture& picture,
                      const std::string& what, long long& mixed, long long& prepared,
                      bool alsoIntoCamera = true) {
  const std::vector<std::uint32_t> want = DrawWithSdl(scene, {&ground, &picture});
  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  ASSERT_NE(device, nullptr);
  const std::unique_ptr<Texture> groundTexture =
      device->CreateTexture(ground.w, ground.h, ground.rgba.data());
  const std::unique_ptr<Texture> pictureTexture =
      device->CreateTexture(picture.w, picture.h, picture.rgba.data());
  const std::unique_ptr<RenderTarget> camera = device->CreateTarget(kW, kH, true);
  ASSERT_NE(camera, nullptr);
  const auto draw = [&](RenderTarget* into) {
    device->SetTarget(into);
    device->Clear(ColorOf(scene.clear));
    if (scene.clip) {
      const SDL_Rect& c = *scene.clip;
      device->SetClip(Rect{static_cast<float>(c.x), static_cast<float>(c.y),
                           static_cast<float>(c.w), static_cast<float>(c.h)});
    }
    for (const Quad& q : scene.quads) {
      TextureQuad quad;
      quad.texture = q.picture == &ground ? groundTexture.get() : pictureTexture.get();
      quad.destination = q.at;
      quad.tint = ColorOf(q.tint);
      quad.blend = q.blend;
      device->DrawTexture(quad);
    }
    device->SetClip(std::nullopt);
    device->SetTarget(nullptr);
  };
  for (int frame = 0; frame < 3; ++frame) {
    for (const bool intoCamera : {false, true}) {
      if (intoCamera && !alsoIntoCamera) continue;
      draw(intoCamera ? camera.get() : nullptr);
      const PixelImage image = intoCamera ? device->Capture(*camera) : device->Capture();
      ASSERT_EQ(image.width, kW);
      ASSERT_EQ(image.height, kH);
      int worst = 0;
      const std::string where = Compare(image, want, worst);
      ASSERT_LE(worst, 3) << where << "; " << what << ", frame " << frame
                          << (intoCamera ? ", into a camera's texture" : "");
    }
    device->EndFrame();
  }
  mixed += device->Stats().mixed;
  prepared += device->Stats().prepared;
}

const SDL_Color kPlain{255, 255, 255, 255};

// Opaque ground over part of the screen, reaching past its edges (the clear is held back under
// it).
void AddGround(Scene& scene, const Picture& ground) {
  for (const Rect at :
       {Rect{-4.f, -3.f, 13.f, 9.f}, Rect{20.f, 10.f, 13.f, 9.f}, Rect{33.f, 25.f, 13.f, 9.f}}) {
    scene.quads.push_back({&ground, at, kPlain, BlendMode::Alpha});
  }
}

TEST(SdlBlendParity, TheSoftwareDrawingMatchesSdlsOwnBlending) {
  const SDL_Color tints[] = {
      kPlain, {200, 120, 40, 255}, {255, 255, 255, 100}, {90, 200, 255, 160}};
  const std::optional<SDL_Rect> clips[] = {std::nullopt, SDL_Rect{0, 0, 12, kH},
                                           SDL_Rect{kW - 9, kH - 7, 9, 7}, SDL_Rect{-5, -5, 15, 12},
                                           SDL_Rect{30, 20, 20, 20}};
  const Picture ground = MakePicture(13, 9, true, 5);
  long long mixed = 0, prepared = 0;
  for (const int width : {1, 3, 4, 5, 8, 13}) {
    for (const int height : {1, 6}) {
      const Picture picture = MakePicture(width, height, false, static_cast<unsigned>(width));
      const auto w = static_cast<float>(width), h = static_cast<float>(height);
      for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
        for (const SDL_Color tint : tints) {
          for (const std::optional<SDL_Rect>& clip : clips) {
            Scene scene;
            scene.clear = {30, 120, 60, 255};
            scene.clip = clip;
            AddGround(scene, ground);
            // The picture inside, across every edge, off the screen and at half pixels.
            for (const Rect at :
                 {Rect{2.f, 3.f, w, h}, Rect{-1.f, -2.f, w, h},
                  Rect{kW - static_cast<float>((width + 1) / 2), kH - 2.f, w, h},
                  Rect{kW - 1.f, 10.f, w, h}, Rect{0.f, kH - 1.f, w, h}, Rect{kW + 5.f, 4.f, w, h},
                  Rect{-w - 3.f, 5.f, w, h}, Rect{25.5f, 3.5f, w, h}, Rect{21.f, 11.f, w, h}}) {
              scene.quads.push_back({&picture, at, tint, blend});
            }
            const std::string what =
                "picture " + std::to_string(width) + "x" + std::to_string(height) + ", " +
                (blend == BlendMode::Additive ? "added" : "blended") + ", tint " +
                std::to_string(tint.r) + "," + std::to_string(tint.g) + "," +
                std::to_string(tint.b) + "," + std::to_string(tint.a) + ", clip " +
                (clip ? std::to_string(clip->x) + "," + std::to_string(clip->y)
                      : std::string("none"));
            ExpectMatchesSdl(scene, ground, picture, what, mixed, prepared);
            if (HasFatalFailure()) return;
          }
        }
      }
    }
  }
  // The ways under test were taken: our rows, and copies made once.
  EXPECT_GT(mixed, 0);
  EXPECT_GT(prepared, 0);
}

// Stretched pictures, tinted or not, inside the screen, across its edges and the clip's, over one
// another, on the screen: our rows draw them as SDL draws the whole picture (SoftwareCopy), those
// inside from copies made once after the first frame. (Into a camera's texture SDL draws the
// pieces of them in view, VisiblePiecesOf, whose texels step from the cut edge: a picture shrunk
// there shows other texels than the whole picture would.)
TEST(SdlBlendParity, StretchedPicturesMatchSdlsOwnDrawing) {
  struct Size {
    int width, height;
    float w, h;  // drawn
  };
  const Size sizes[] = {{13, 6, 5.f, 3.f}, {3, 2, 17.f, 9.f}, {5, 6, 9.4f, 11.7f},
                        {8, 6, 8.f, 13.f}, {4, 6, 7.f, 6.f},  {1, 1, 6.f, 5.f}};
  const SDL_Color tints[] = {kPlain, {200, 120, 40, 255}, {90, 200, 255, 160}};
  const std::optional<SDL_Rect> clips[] = {std::nullopt, SDL_Rect{0, 0, 12, kH},
                                           SDL_Rect{kW - 9, kH - 7, 9, 7}};
  const Picture ground = MakePicture(13, 9, true, 5);
  long long mixed = 0, prepared = 0;
  for (const Size& size : sizes) {
    const Picture picture = MakePicture(size.width, size.height, false, 11);
    for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
      for (const SDL_Color tint : tints) {
        for (const std::optional<SDL_Rect>& clip : clips) {
          Scene scene;
          scene.clear = {30, 120, 60, 255};
          scene.clip = clip;
          AddGround(scene, ground);
          const float w = size.w, h = size.h;
          for (const Rect at : {Rect{2.f, 3.f, w, h}, Rect{3.f, 4.f, w, h}, Rect{-1.f, -2.f, w, h},
                                Rect{kW - w / 2.f, kH - 2.f, w, h}, Rect{25.5f, 3.5f, w, h},
                                Rect{kW + 5.f, 4.f, w, h}}) {
            scene.quads.push_back({&picture, at, tint, blend});
          }
          const std::string what =
              "picture " + std::to_string(size.width) + "x" + std::to_string(size.height) +
              " drawn " + std::to_string(w) + "x" + std::to_string(h) + ", " +
              (blend == BlendMode::Additive ? "added" : "blended") + ", tint " +
              std::to_string(tint.r) + "," + std::to_string(tint.g) + "," + std::to_string(tint.b) +
              "," + std::to_string(tint.a) + ", clip " +
              (clip ? std::to_string(clip->x) + "," + std::to_string(clip->y)
                    : std::string("none"));
          ExpectMatchesSdl(scene, ground, picture, what, mixed, prepared, false);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(mixed, 0);
  EXPECT_GT(prepared, 0);
}

// SDL draws a picture over the destination's whole pixels cut toward zero: one drawn a fraction
// short of its own size is stretched one texel smaller, never mixed at its own size.
TEST(SdlBlendParity, APictureDrawnAFractionShortOfItsSizeCoversWhatSdlCovers) {
  struct Case {
    int width, height;
    Rect at;
  };
  const Case cases[] = {
      {1, 6, {21.f, 11.f, 0.6f, 6.f}},     // Nothing at all.
      {13, 6, {21.f, 11.f, 12.6f, 6.f}},   // 12 columns.
      {8, 6, {3.f, 4.f, 8.f, 5.5f}},       // 5 rows.
      {5, 3, {30.f, 2.5f, 4.7f, 2.9f}},    // Both ways.
      {13, 6, {21.f, 11.f, 13.4f, 6.3f}},  // A fraction over: its own size.
  };
  const Picture ground = MakePicture(13, 9, true, 5);
  long long mixed = 0, prepared = 0;
  for (const Case& c : cases) {
    const Picture picture = MakePicture(c.width, c.height, false, 7);
    for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
      Scene scene;
      scene.clear = {30, 120, 60, 255};
      AddGround(scene, ground);
      scene.quads.push_back({&picture, c.at, kPlain, blend});
      const std::string what = "picture " + std::to_string(c.width) + "x" +
                               std::to_string(c.height) + " at " + std::to_string(c.at.x) + "," +
                               std::to_string(c.at.y) + " " + std::to_string(c.at.width) + "x" +
                               std::to_string(c.at.height) + ", " +
                               (blend == BlendMode::Additive ? "added" : "blended");
      ExpectMatchesSdl(scene, ground, picture, what, mixed, prepared);
      if (HasFatalFailure()) return;
    }
  }
  // The one drawn at its own size was mixed by our rows.
  EXPECT_GT(mixed, 0);
}

// A camera's picture (a render target) blended onto the screen stretched and faded, as the
// interface shows the minimap: mixed by our rows from its pixels read back, which must be the
// ones last drawn into it, frame after frame, opaque or not, as SDL draws the same.
TEST(SdlBlendParity, ACamerasPictureOnTheScreenShowsWhatWasLastDrawnIntoIt) {
  constexpr int kTw = 16, kTh = 12;
  const SDL_Rect onScreen{5, 4, 29, 19};
  const SDL_Color fade{255, 255, 255, 77};
  const SDL_Color ground{30, 120, 60, 255};
  // What is drawn into the camera's picture in each frame (none: left as it was).
  const std::optional<SDL_Color> frames[] = {SDL_Color{200, 40, 10, 255}, std::nullopt,
                                             SDL_Color{10, 40, 220, 160},
                                             SDL_Color{250, 250, 0, 30}};
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "with alpha");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* target =
        SDL_CreateTexture(renderer, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_TARGET, kTw, kTh);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(target, fade.a);

    auto device = SdlRenderDevice::CreateHeadless(kW, kH);
    ASSERT_NE(device, nullptr);
    const std::unique_ptr<RenderTarget> camera = device->CreateTarget(kTw, kTh, opaque);
    ASSERT_NE(camera, nullptr);
    for (const std::optional<SDL_Color>& into : frames) {
      if (into) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, into->r, into->g, into->b, into->a);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        device->SetTarget(camera.get());
        device->Clear(ColorOf(*into));
        device->SetTarget(nullptr);
      }
      SDL_SetRenderDrawColor(renderer, ground.r, ground.g, ground.b, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, target, nullptr, &onScreen);
      SDL_RenderFlush(renderer);
      std::vector<std::uint32_t> want(static_cast<std::size_t>(kW * kH));
      for (int y = 0; y < kH; ++y) {
        std::memcpy(&want[static_cast<std::size_t>(y * kW)],
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, kW * 4);
      }

      device->ResetStats();
      device->Clear(ColorOf(ground));
      TextureQuad quad;
      quad.texture = camera.get();
      quad.destination = {static_cast<float>(onScreen.x), static_cast<float>(onScreen.y),
                          static_cast<float>(onScreen.w), static_cast<float>(onScreen.h)};
      quad.tint = ColorOf(fade);
      device->DrawTexture(quad);
      EXPECT_EQ(device->Stats().mixed, 1);
      int worst = 0;
      const std::string where = Compare(device->Capture(), want, worst);
      EXPECT_EQ(worst, 0) << where;
      device->EndFrame();
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

// One stretched or tinted copy mixed by our rows where SoftwareCopyOf says SDL mixes it, against
// SDL's software renderer drawing it over the same picture: the same to the bit, but for a plain
// blend stretched past the screen's edge (SDL stretches that into a scratch picture, which its
// faster blitter then mixes, up to 3 off as for plain copies).
struct StretchCase {
  const char* what;
  int textureW, textureH;
  SDL_Rect source, destination;
  std::optional<SDL_Rect> clip;
};

TEST(SdlBlendParity, OurStretchedAndTintedRowsMixWhatSdlMixes) {
  const StretchCase cases[] = {
      {"shrunk", 13, 6, {0, 0, 13, 6}, {3, 4, 5, 3}, std::nullopt},
      {"blown up", 3, 2, {0, 0, 3, 2}, {2, 1, 17, 9}, std::nullopt},
      {"uneven both ways", 5, 6, {0, 0, 5, 6}, {7, 2, 9, 11}, std::nullopt},
      {"part of the texture", 13, 9, {4, 2, 7, 5}, {1, 1, 23, 19}, std::nullopt},
      {"source past the texture", 8, 6, {5, 3, 6, 6}, {10, 8, 11, 7}, std::nullopt},
      {"one texel", 1, 1, {0, 0, 1, 1}, {30, 20, 6, 5}, std::nullopt},
      {"taller only", 8, 6, {0, 0, 8, 6}, {12, 3, 8, 13}, std::nullopt},
      {"wider only", 4, 6, {0, 0, 4, 6}, {12, 3, 7, 6}, std::nullopt},
      {"one row", 13, 6, {0, 0, 13, 6}, {2, 20, 31, 1}, std::nullopt},
      {"at its own size", 13, 6, {0, 0, 13, 6}, {5, 5, 13, 6}, std::nullopt},
      {"own size, clipped", 13, 6, {0, 0, 13, 6}, {5, 5, 13, 6}, SDL_Rect{9, 7, 20, 20}},
      {"own size, past the edge", 13, 6, {0, 0, 13, 6}, {-4, kH - 3, 13, 6}, std::nullopt},
      {"clipped left and top", 7, 5, {0, 0, 7, 5}, {3, 3, 20, 15}, SDL_Rect{8, 6, 30, 30}},
      {"clipped right and bottom", 7, 5, {0, 0, 7, 5}, {3, 3, 20, 15}, SDL_Rect{0, 0, 17, 11}},
      {"clipped inside", 9, 9, {0, 0, 9, 9}, {1, 1, 37, 27}, SDL_Rect{6, 5, 13, 9}},
      {"clip off the screen's edge", 9, 9, {0, 0, 9, 9}, {1, 1, 30, 20}, SDL_Rect{-5, 15, 60, 40}},
      {"clip elsewhere", 5, 5, {0, 0, 5, 5}, {1, 1, 9, 9}, SDL_Rect{20, 20, 5, 5}},
      {"to the screen's edges", 5, 4, {0, 0, 5, 4}, {0, 0, kW, kH}, std::nullopt},
      {"past the left and top edges", 13, 6, {0, 0, 13, 6}, {-3, -2, 9, 5}, std::nullopt},
      {"past the right and bottom edges",
       3,
       2,
       {0, 0, 3, 2},
       {kW - 7, kH - 4, 17, 9},
       std::nullopt},
      {"past every edge", 5, 6, {0, 0, 5, 6}, {-30, -20, 100, 70}, std::nullopt},
      {"past the edge, clipped", 7, 5, {0, 0, 7, 5}, {-6, 3, 20, 15}, SDL_Rect{2, 6, 9, 30}},
      {"wholly off the screen", 7, 5, {0, 0, 7, 5}, {kW + 1, 3, 20, 15}, std::nullopt},
  };
  const SDL_Color tints[] = {
      {255, 255, 255, 255}, {200, 120, 40, 255}, {255, 255, 255, 100}, {90, 200, 255, 160}};
  unsigned seed = 1;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const StretchCase& c : cases) {
    // Texels of every alpha, over a picture of every colour.
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(c.textureW * c.textureH));
    for (std::size_t i = 0; i < texels.size(); ++i) {
      const std::uint32_t alpha = i % 5 == 0 ? 0u : i % 5 == 1 ? 255u : next() & 0xffu;
      texels[i] = alpha << 24 | (next() & 0xffffffu);
    }
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kW * kH));
    for (std::uint32_t& p : picture) p = 0xff000000u | (next() & 0xffffffu);
    const SDL_Rect& to = c.destination;
    const bool ownSize = c.source.w == to.w && c.source.h == to.h;
    const bool pastTheEdge = to.x < 0 || to.y < 0 || to.x + to.w > kW || to.y + to.h > kH;
    for (const SDL_Color tint : tints) {
      const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
      // A plain copy at its own size SDL mixes with its faster blitter (the tests above).
      if (ownSize && plain) continue;
      for (const bool add : {false, true}) {
        const int tolerance = plain && !add && pastTheEdge ? 3 : 0;
        const std::string what = std::string(c.what) + ", tint " + std::to_string(tint.r) + "," +
                                 std::to_string(tint.g) + "," + std::to_string(tint.b) + "," +
                                 std::to_string(tint.a) + (add ? ", added" : ", blended");
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < kH; ++y) {
          std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                      &picture[static_cast<std::size_t>(y * kW)], kW * 4);
        }
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, c.textureW, c.textureH);
        SDL_UpdateTexture(texture, nullptr, texels.data(), c.textureW * 4);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_SetTextureBlendMode(texture, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(renderer, c.clip ? &*c.clip : nullptr);
        SDL_RenderCopy(renderer, texture, &c.source, &to);
        SDL_RenderFlush(renderer);

        const SoftwareCopy copy = SoftwareCopyOf(c.source, c.textureW, c.textureH, to,
                                                 c.clip.value_or(SDL_Rect{0, 0, kW, kH}), kW, kH);
        // Eight pixels at a time where the processor can, and four at a time.
        for (const bool fourWide : {false, true}) {
          std::vector<std::uint32_t> ours = picture;
          if (!copy.Empty()) {
            const auto* from = reinterpret_cast<const std::uint8_t*>(
                &texels[static_cast<std::size_t>(copy.texels.y * c.textureW + copy.texels.x)]);
            auto* onto = reinterpret_cast<std::uint8_t*>(
                &ours[static_cast<std::size_t>(copy.drawn.y * kW + copy.drawn.x)]);
            const pixel_rows::Stretch stretch{copy.texels.w,
                                              copy.texels.h,
                                              copy.pixels.w,
                                              copy.pixels.h,
                                              copy.drawn.x - copy.pixels.x,
                                              copy.drawn.y - copy.pixels.y,
                                              copy.drawn.w,
                                              copy.drawn.h};
            const pixel_rows::Tint by{tint.r, tint.g, tint.b, tint.a};
            pixel_rows::FourWide(fourWide);
            (add ? pixel_rows::StretchAdd : pixel_rows::StretchBlend)(from, c.textureW * 4, onto,
                                                                      kW * 4, stretch, by);
            pixel_rows::FourWide(false);
          }
          for (int y = 0; y < kH; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < kW; ++x) {
              const std::uint32_t got = ours[static_cast<std::size_t>(y * kW + x)];
              for (const int shift : {0, 8, 16}) {
                ASSERT_NEAR(static_cast<int>((got >> shift) & 0xffu),
                            static_cast<int>((row[x] >> shift) & 0xffu), tolerance)
                    << "pixel " << x << "," << y << "; " << what
                    << (fourWide ? ", four at a time" : "");
              }
            }
          }
        }
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
      }
    }
  }
}

}  // namespace
