/*
 * Checks that an image's declared pixel size is read from its first bytes and bounded before a
 * surface exists. Bytes turns SVG text into the buffer ImageHeader::Read takes, and PngHeader
 * builds the start of a PNG. Read's second argument is true for the SVG text and false for the PNG
 * bytes, and an empty refusal in its answer means the size was accepted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/ImageHeader.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// A PNG signature and header chunk start declaring `width` x `height`.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  // Eight signature bytes, the chunk length 13, then the chunk type; the width follows at byte 16
  // and the height at byte 20.
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t v : {width, height}) {
    // Most significant byte first, as PNG stores numbers: 256 becomes 0, 0, 1, 0.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back((v >> shift) & 0xFF);
  }
  return b;
}

// What the image library would make a surface of is refused when it is too large or has no
// declared size; the game's own art (a size and a view box) passes.
TEST(ImageHeaderTest, DeclaredSizesAreBoundedBeforeASurfaceIsMade) {
  struct Case {
    std::string svg;
    std::string refusal;  // empty: accepted
  };
  // Percent sizes fall back to the view box; a child's width or a name such as data-width does not
  // count as the root's size.
  const Case svgs[] = {
      {R"(<svg xmlns="x" width="64" height="64" viewBox="0 0 64 64"><rect/></svg>)", ""},
      {R"(<svg viewBox="0 0 128 96">)", ""},
      {R"(<svg width='10mm' height="1in">)", ""},
      {R"(<svg width="99999" height="99999">)", "declares 99999 x 99999 pixels"},
      {R"(<svg width="100%" height="100%" viewBox="0 0 5000 10">)", "declares 5000 x 10"},
      {R"(<svg width="1e39" height="4">)", "at most 4096 a side"},
      {R"(<svg width="-3" height="4">)", "at most 4096 a side"},
      {R"(<svg width="-1e300" height="nan">)", "declares -1000000000000000 x ? pixels"},
      {R"(<svg width="1e999" height="4">)", "declares infinite x 4 pixels"},
      {R"(<svg xmlns="x"><rect width="300000" height="300000"/></svg>)", "must give its size"},
      {R"(<svg data-width="9" stroke-width="2">)", "must give its size"},
      {"<svg width=\"64\" height=\"64\"", "not an SVG image"},
      {"", "not an SVG image"},
  };
  for (const Case& c : svgs) {
    const std::string refusal = ImageHeader::Read(Bytes(c.svg), true).refusal;
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "") << c.svg;
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.svg << ": " << refusal;
    }
  }

  const ImageHeader::Declared png = ImageHeader::Read(PngHeader(256, 128), false);
  EXPECT_EQ(png.refusal, "");
  EXPECT_EQ(png.width, 256);
  EXPECT_EQ(png.height, 128);
  // Both sizes are given, so the 1 x 1 view box has no say.
  const ImageHeader::Declared svg =
      ImageHeader::Read(Bytes(R"(<svg width="10mm" height="7.5" viewBox="0 0 1 1">)"), true);
  EXPECT_EQ(svg.width, 38);  // 37.8 pixels at 96 a inch, rounded up
  EXPECT_EQ(svg.height, 8);
  EXPECT_NE(ImageHeader::Read(PngHeader(1000000, 1000000), false).refusal.find("1000000 x 1000000"),
            std::string::npos);
  EXPECT_NE(ImageHeader::Read(PngHeader(0, 5), false).refusal, "");
  // The built header is 24 bytes long; cut to 20 it keeps the width and loses the height.
  auto cut = PngHeader(4, 4);
  cut.resize(20);
  EXPECT_NE(ImageHeader::Read(cut, false).refusal.find("too short"), std::string::npos);
}

}  // namespace
