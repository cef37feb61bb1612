#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/PendingClear.h"
#include "render/SdlRenderDevice.h"

namespace {

constexpr std::uint32_t kOld = 0x11111111u;    // what the picture held
constexpr std::uint32_t kClear = 0x00abcdefu;  // the clear's pixel

// A clear held back sets exactly the pixels no opaque copy covered: none under overlapping,
// touching or partly off-screen areas, all of them when nothing covered the screen.
TEST(PendingClear, FinishingSetsExactlyThePixelsNothingCovered) {
  constexpr int kW = 23, kH = 17;
  struct Area {
    int x0, y0, x1, y1;
  };
  const std::vector<std::vector<Area>> cases = {
      {},
      {{0, 0, kW, kH}},
      {{-5, -5, 10, 8}, {10, 0, 30, 8}, {0, 8, 12, 40}},  // off the edges, touching
      {{3, 3, 9, 9}, {5, 5, 12, 12}, {5, 5, 6, 6}},       // overlapping, inside another
      {{4, 4, 4, 10}, {30, 30, 40, 40}},                  // empty, wholly outside
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    std::vector<std::uint32_t> pixels(kW * kH, kOld);
    PendingClear clear;
    clear.Start(kW, kH, kClear);
    for (const Area& a : cases[c]) clear.Cover(a.x0, a.y0, a.x1, a.y1);
    const long long set = clear.Finish(reinterpret_cast<std::uint8_t*>(pixels.data()), kW * 4);
    EXPECT_FALSE(clear.Active());
    long long expected = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        bool covered = false;
        for (const Area& a : cases[c]) covered |= x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1;
        expected += covered ? 0 : 1;
        ASSERT_EQ(pixels[static_cast<std::size_t>(y * kW + x)], covered ? kOld : kClear)
            << x << "," << y;
      }
    }
    EXPECT_EQ(set, expected);
  }
}

// On the device: the screen cleared, an opaque picture copied over part of it, a blended one
// after it; the clear shows where neither is, the opaque picture where it was copied, and the
// blend mixes onto what the clear and the copy left.
TEST(PendingClear, TheScreenShowsTheClearWhereNothingOpaqueWasCopied) {
  constexpr int kW = 40, kH = 30;
  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  ASSERT_NE(device, nullptr);
  std::vector<std::uint8_t> red(10 * 10 * 4), half(10 * 10 * 4);
  for (std::size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255;
    red[i + 3] = 255;
    half[i + 2] = 255;
    half[i + 3] = 128;
  }
  const std::unique_ptr<Texture> opaque = device->CreateTexture(10, 10, red.data());
  const std::unique_ptr<Texture> blended = device->CreateTexture(10, 10, half.data());
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    device->Clear(frame == 0 ? Color::FromBytes(0, 200, 0) : Color::FromBytes(0, 0, 0));
    TextureQuad quad;
    quad.texture = opaque.get();
    quad.destination = {5.f, 5.f, 10.f, 10.f};
    device->DrawTexture(quad);
    quad.texture = blended.get();
    quad.destination = {10.f, 10.f, 10.f, 10.f};
    device->DrawTexture(quad);
    const PixelImage image = device->Capture();
    const Color ground = frame == 0 ? Color::FromBytes(0, 200, 0) : Color::FromBytes(0, 0, 0);
    EXPECT_EQ(image.At(1, 1), ground);
    EXPECT_EQ(image.At(30, 25), ground);
    EXPECT_EQ(image.At(7, 7), Color::FromBytes(255, 0, 0));
    const Color overCopy = image.At(12, 12), overClear = image.At(17, 17);
    EXPECT_NEAR(overCopy.r, 0.5f, 0.02f);
    EXPECT_NEAR(overCopy.b, 0.5f, 0.02f);
    EXPECT_NEAR(overClear.g, frame == 0 ? 100.f / 255.f : 0.f, 0.02f);
    EXPECT_NEAR(overClear.b, 0.5f, 0.02f);
    device->EndFrame();
  }
}

}  // namespace
