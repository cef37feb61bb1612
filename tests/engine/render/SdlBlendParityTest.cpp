#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/SdlRenderDevice.h"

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

// Draws the scene with the device, onto the screen and into a camera's texture, three frames
// (tinted pictures are copied from a copy made once from the second on), each compared with
// SDL's drawing of it. Adds the device's counts of mixed and prepared draws.
void ExpectMatchesSdl(const Scene& scene, const Picture& ground, const Picture& picture,
                      const std::string& what, long long& mixed, long long& prepared) {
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

}  // namespace
