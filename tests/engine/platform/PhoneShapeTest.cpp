#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/PhoneShape.h"
#include "render/SdlRenderDevice.h"

namespace {

TEST(PhoneShape, SizesAreLandscapeWidthByHeight) {
  struct Case {
    const char* text;
    std::optional<Vec2> size;
  } cases[] = {
      {"2400x1080", Vec2{2400.f, 1080.f}},
      {"1280x720", Vec2{1280.f, 720.f}},
      {"1080x2400", std::nullopt},  // portrait: the game is played sideways
      {"2400x", std::nullopt},
      {"x1080", std::nullopt},
      {"2400*1080", std::nullopt},
      {"2400x1080x2", std::nullopt},
      {"99999x1080", std::nullopt},
      {"150x100", std::nullopt},
      {"-2400x1080", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhoneShape::ParseSize(c.text), c.size) << c.text;
  }
}

// What the glass hides is black: the four rounded corners and the notch on the left edge; the
// screen inside, and the safe area the interface uses, show the game's picture.
TEST(PhoneShape, TheMaskBlacksOutTheCornersAndTheNotchOnly) {
  auto device = SdlRenderDevice::CreateHeadless(2400, 1080);
  ASSERT_NE(device, nullptr);
  const Color white{1.f, 1.f, 1.f, 1.f};
  device->Clear(white);
  const PhoneShape shape = PhoneShape::ForScreen({2400.f, 1080.f});
  shape.DrawMask(*device);
  const PixelImage picture = device->Capture();
  auto black = [&](int x, int y) { return picture.At(x, y).r < 0.1f; };

  EXPECT_TRUE(black(1, 1));
  EXPECT_TRUE(black(2398, 1));
  EXPECT_TRUE(black(2398, 1078));
  EXPECT_TRUE(black(1, 1078));
  EXPECT_TRUE(black(2, 540)) << "the notch, in the middle of the left edge";
  EXPECT_FALSE(black(2, 300)) << "the left edge beside the notch";
  EXPECT_FALSE(black(1200, 540));
  EXPECT_FALSE(black(1200, 1));  // the top edge between the corners

  // The safe area keeps clear of the notch and of the corners' curve.
  const Screen::Insets insets = shape.SafeAreaInsets();
  EXPECT_GT(insets.left, shape.notchDepth);
  EXPECT_GT(insets.right, 0.f);
  const int left = static_cast<int>(insets.left);
  for (int y = 400; y <= 680; y += 20) EXPECT_FALSE(black(left, y)) << y;
}

}  // namespace
