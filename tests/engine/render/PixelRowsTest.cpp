#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/PixelRows.h"
#include "render/SdlRenderDevice.h"

namespace {

std::uint32_t Channel(std::uint32_t p, int shift) {
  return (p >> shift) & 0xffu;
}

// The rows' result worked out one channel at a time, for every row width the processor's groups
// of four and sixteen leave a remainder of, and alphas of 0, 255 and between: mixed in every
// group, and in runs all clear or all opaque with a texel between here and there.
TEST(PixelRows, BlendAndAddGiveTheExactMixAtEveryWidth) {
  std::mt19937 random(7);
  for (const int width : {1, 3, 4, 5, 8, 13, 16, 21, 37, 50}) {
    SCOPED_TRACE(width);
    constexpr int kHeight = 4;
    std::vector<std::uint32_t> src(static_cast<std::size_t>(width * kHeight));
    std::vector<std::uint32_t> dst(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
      const auto row = i / static_cast<std::size_t>(width);
      const auto column = i % static_cast<std::size_t>(width);
      const std::uint32_t runs = (column / 16) % 2 == 0 ? 255u : column == 20 ? 128u : 0u;
      const std::uint32_t alpha = row == 1
                                      ? (column < static_cast<std::size_t>(width) / 2 ? 255u : 0u)
                                  : row == 2   ? runs
                                  : row == 3   ? 255u - runs
                                  : i % 5 == 0 ? 0u
                                  : i % 5 == 1 ? 255u
                                               : random() & 0xffu;
      src[i] = alpha << 24 | (random() & 0xffffffu);
      dst[i] = 0xff000000u | (random() & 0xffffffu);
    }
    // Blended eight at a time where the processor can, and four at a time.
    for (const int way : {0, 1, 2}) {
      const bool add = way == 2;
      SCOPED_TRACE(add ? "added" : way == 1 ? "blended four at a time" : "blended");
      std::vector<std::uint32_t> out = dst;
      const auto* s = reinterpret_cast<const std::uint8_t*>(src.data());
      auto* d = reinterpret_cast<std::uint8_t*>(out.data());
      if (add) {
        pixel_rows::Add(s, width * 4, d, width * 4, width, kHeight);
      } else {
        pixel_rows::FourWide(way == 1);
        pixel_rows::Blend(s, width * 4, d, width * 4, width, kHeight);
        pixel_rows::FourWide(false);
      }
      for (std::size_t i = 0; i < src.size(); ++i) {
        const std::uint32_t a = src[i] >> 24;
        for (const int shift : {0, 8, 16}) {
          const std::uint32_t sc = Channel(src[i], shift), dc = Channel(dst[i], shift);
          const std::uint32_t want =
              add ? std::min(255u, dc + sc * a / 255u) : (sc * a + dc * (255u - a)) / 255u;
          ASSERT_EQ(Channel(out[i], shift), want) << "pixel " << i << " shift " << shift;
        }
      }
    }
  }
}

// Onto the screen the software renderer's plain blends are mixed by our rows; into a render
// texture SDL still draws them. The same draws, reaching past the edges and under a clip, must
// come out the same in both (within SDL's own rounding).
TEST(PixelRows, TheScreenShowsWhatSdlDrawsIntoATexture) {
  constexpr int kW = 64, kH = 48;
  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  ASSERT_NE(device, nullptr);
  std::vector<std::uint8_t> rgba(24 * 20 * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<std::uint8_t>(i * 7);
    rgba[i + 1] = static_cast<std::uint8_t>(i * 3);
    rgba[i + 2] = 200;
    rgba[i + 3] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i * 5);
  }
  const std::unique_ptr<Texture> picture = device->CreateTexture(24, 20, rgba.data());
  const std::unique_ptr<RenderTarget> target = device->CreateTarget(kW, kH, true);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(target, nullptr);
  const auto draw = [&](RenderTarget* into) {
    device->SetTarget(into);
    device->Clear(Color::FromBytes(30, 120, 60));
    TextureQuad quad;
    quad.texture = picture.get();
    for (const Rect at : {Rect{-10.f, -6.f, 24.f, 20.f}, Rect{50.f, 36.f, 24.f, 20.f}}) {
      quad.destination = at;
      quad.blend = BlendMode::Alpha;
      device->DrawTexture(quad);
    }
    device->SetClip(Rect{20.f, 10.f, 20.f, 16.f});
    quad.destination = {18.f, 8.f, 24.f, 20.f};
    quad.blend = BlendMode::Additive;
    device->DrawTexture(quad);
    device->SetClip(std::nullopt);
    device->SetTarget(nullptr);
  };
  device->ResetStats();
  draw(nullptr);
  EXPECT_EQ(device->Stats().mixed, 3);
  draw(target.get());
  const PixelImage screen = device->Capture();
  const PixelImage texture = device->Capture(*target);
  ASSERT_EQ(screen.rgba.size(), texture.rgba.size());
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Color a = screen.At(x, y), b = texture.At(x, y);
      ASSERT_NEAR(a.r, b.r, 4.5f / 255.f) << x << "," << y;
      ASSERT_NEAR(a.g, b.g, 4.5f / 255.f) << x << "," << y;
      ASSERT_NEAR(a.b, b.b, 4.5f / 255.f) << x << "," << y;
    }
  }
}

// A part counts as clear only when no texel of it has any alpha, whatever its colour; texels
// outside the part (past its width within the pitch, below its rows) do not count.
TEST(PixelRows, ClearOnlyWhenNoTexelOfThePartHasAlpha) {
  constexpr int kPitchTexels = 24, kRows = 6;
  struct Case {
    const char* name;
    int x, y;  // the texel given some alpha (-1: none)
    std::uint32_t texel;
    int width, height;  // the part asked about, from the top-left
    bool clear;
  };
  const Case cases[] = {
      {"all clear, coloured", -1, -1, 0, 21, kRows, true},
      {"alpha 1 in the last texel", 20, 5, 0x01000000u, 21, kRows, false},
      {"opaque in the first texel", 0, 0, 0xff000000u, 21, kRows, false},
      {"alpha 128 in the middle of a row", 9, 2, 0x80ffffffu, 21, kRows, false},
      {"alpha past the part's width", 22, 1, 0xff000000u, 21, kRows, true},
      {"alpha below the part's rows", 3, 5, 0xff000000u, 21, kRows - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> texels(kPitchTexels * kRows, 0x00ffa020u);
    if (c.x >= 0) texels[static_cast<std::size_t>(c.y * kPitchTexels + c.x)] = c.texel;
    EXPECT_EQ(pixel_rows::Clear(reinterpret_cast<const std::uint8_t*>(texels.data()),
                                kPitchTexels * 4, c.width, c.height),
              c.clear);
  }
}

// A prepared copy made by our rows holds what SDL's software renderer writes into a render texture
// for the same copy without blending: the same texels, the same tint, to the bit.
TEST(PixelRows, StretchCopyWritesWhatSdlWritesForACopyWithoutBlending) {
  struct CopyCase {
    const char* what;
    int textureW, textureH;
    SDL_Rect source;
    int width, height;  // the copy's
  };
  const CopyCase cases[] = {
      {"blown up", 3, 2, {0, 0, 3, 2}, 17, 9},
      {"shrunk", 13, 6, {0, 0, 13, 6}, 5, 3},
      {"uneven both ways", 5, 6, {0, 0, 5, 6}, 9, 11},
      {"the middle of a sliced frame", 16, 16, {5, 5, 6, 6}, 61, 23},
      {"at its own size", 13, 6, {0, 0, 13, 6}, 13, 6},
      {"one texel", 1, 1, {0, 0, 1, 1}, 6, 5},
  };
  const SDL_Color tints[] = {
      {255, 255, 255, 255}, {200, 120, 40, 255}, {255, 255, 255, 100}, {90, 200, 255, 160}};
  std::mt19937 random(11);
  for (const CopyCase& c : cases) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(c.textureW * c.textureH));
    for (std::size_t i = 0; i < texels.size(); ++i) {
      const std::uint32_t alpha = i % 5 == 0 ? 0u : i % 5 == 1 ? 255u : random() & 0xffu;
      texels[i] = alpha << 24 | (random() & 0xffffffu);
    }
    for (const SDL_Color tint : tints) {
      SCOPED_TRACE(std::string(c.what) + ", tint " + std::to_string(tint.r) + "," +
                   std::to_string(tint.g) + "," + std::to_string(tint.b) + "," +
                   std::to_string(tint.a));
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
      ASSERT_NE(surface, nullptr);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
      ASSERT_NE(renderer, nullptr);
      SDL_Texture* source = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, c.textureW, c.textureH);
      SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, c.width, c.height);
      ASSERT_NE(source, nullptr);
      ASSERT_NE(target, nullptr);
      SDL_UpdateTexture(source, nullptr, texels.data(), c.textureW * 4);
      SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(source, tint.a);
      SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
      std::vector<std::uint32_t> sdl(static_cast<std::size_t>(c.width * c.height));
      ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
      ASSERT_EQ(SDL_RenderCopy(renderer, source, &c.source, nullptr), 0);
      ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, sdl.data(),
                                     c.width * 4),
                0);
      SDL_DestroyTexture(target);
      SDL_DestroyTexture(source);
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);

      std::vector<std::uint32_t> ours(sdl.size(), 0x12345678u);
      const pixel_rows::Stretch stretch{c.source.w, c.source.h, c.width, c.height,
                                        0,          0,          c.width, c.height};
      pixel_rows::StretchCopy(
          reinterpret_cast<const std::uint8_t*>(
              &texels[static_cast<std::size_t>(c.source.y * c.textureW + c.source.x)]),
          c.textureW * 4, reinterpret_cast<std::uint8_t*>(ours.data()), c.width * 4, stretch,
          {tint.r, tint.g, tint.b, tint.a});
      for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i], sdl[i]) << "pixel " << i % static_cast<std::size_t>(c.width) << ","
                                   << i / static_cast<std::size_t>(c.width);
      }
    }
  }
}

}  // namespace
