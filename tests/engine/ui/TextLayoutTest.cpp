#include <gtest/gtest.h>

#include "ui/FontLibrary.h"
#include "ui/TextLayout.h"

namespace {

// With the fixed metrics a Latin character is half the size wide, a Chinese one the full size,
// and a line is 1.2 sizes high.
class TextLayoutTest : public testing::Test {
 protected:
  TextLayoutTest() { FontLibrary::Instance().UseFallbackMetrics(); }
  ~TextLayoutTest() override { FontLibrary::Instance().UseFallbackMetrics(false); }

  TextLayoutResult Lay(const std::string& markup, float maxWidth = 0.f,
                       TextAlignment alignment = TextAlignment::TopLeft, Vec2 box = {}) {
    TextLayoutOptions o;
    o.maxWidth = maxWidth;
    o.alignment = alignment;
    o.box = box;
    return TextLayout::Layout(RichText::Parse(markup, Color::White(), 20.f), o,
                              FontLibrary::Instance());
  }
  static std::string LineText(const TextLayoutResult& r, int line) {
    std::u32string s;
    for (const LaidOutGlyph& g : r.glyphs) {
      if (g.line == line && g.codepoint != U'\n') s.push_back(g.codepoint);
    }
    std::string out;
    for (char32_t c : s) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        out += "?";
      }
    }
    return out;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsLineBreaks) {
  // "Plant the bomb" is 14 characters, 140 units; a 100-unit box takes "Plant the " first.
  const TextLayoutResult r = Lay("Plant the bomb\nnow", 100.f);
  ASSERT_EQ(r.lineWidths.size(), 3u);
  EXPECT_EQ(LineText(r, 0), "Plant the ");
  EXPECT_EQ(LineText(r, 1), "bomb");
  EXPECT_EQ(LineText(r, 2), "now");
  EXPECT_FLOAT_EQ(r.lineWidths[0], 90.f);  // the trailing space does not count
  EXPECT_FLOAT_EQ(r.size.y, 3 * 24.f);
}

TEST_F(TextLayoutTest, ChineseWrapsBetweenCharactersButNotBeforePunctuation) {
  // Characters of 20 units in a 70-unit box: three to a line.
  const TextLayoutResult r = Lay("安放炸弹，快跑", 70.f);
  ASSERT_EQ(r.lineWidths.size(), 3u);
  EXPECT_FLOAT_EQ(r.lineWidths[0], 60.f);
  EXPECT_FLOAT_EQ(r.lineWidths[1], 60.f);
  EXPECT_FLOAT_EQ(r.lineWidths[2], 20.f);
  // A comma that would open a line takes the character before it along.
  const TextLayoutResult comma = Lay("安放炸，", 60.f);
  ASSERT_EQ(comma.lineWidths.size(), 2u);
  EXPECT_FLOAT_EQ(comma.lineWidths[0], 40.f);
  EXPECT_FLOAT_EQ(comma.lineWidths[1], 40.f);
}

TEST_F(TextLayoutTest, AWordLongerThanTheBoxBreaksInside) {
  const TextLayoutResult r = Lay("Supermarket", 50.f);
  ASSERT_EQ(r.lineWidths.size(), 3u);
  EXPECT_FLOAT_EQ(r.lineWidths[0], 50.f);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
  const TextLayoutResult centre = Lay("ab\nabcd", 0.f, TextAlignment::Center, {100.f, 100.f});
  // Line 0 is 20 wide, line 1 40; the block is 48 high.
  EXPECT_FLOAT_EQ(centre.glyphs[0].position.x, 40.f);
  EXPECT_FLOAT_EQ(centre.glyphs[2].position.x, 30.f);  // the line break is no glyph
  EXPECT_FLOAT_EQ(centre.glyphs[0].position.y, 26.f);
  const TextLayoutResult right = Lay("ab", 0.f, TextAlignment::BottomRight, {100.f, 100.f});
  EXPECT_FLOAT_EQ(right.glyphs[0].position.x, 80.f);
  EXPECT_FLOAT_EQ(right.glyphs[0].position.y, 76.f);
}

TEST_F(TextLayoutTest, BiggerRunsShareTheLineBaseline) {
  const TextLayoutResult r = Lay("a<size=40>B</size>");
  ASSERT_EQ(r.glyphs.size(), 2u);
  // Ascent is 0.8 sizes: the small letter starts 16 units lower than the big one.
  EXPECT_FLOAT_EQ(r.glyphs[0].position.y - r.glyphs[1].position.y, 16.f);
  EXPECT_FLOAT_EQ(r.size.y, 48.f);
}

TEST_F(TextLayoutTest, BrokenUtf8BecomesReplacementCharacters) {
  const std::u32string s = TextLayout::DecodeUtf8(std::string("a\xe5\xbc") + "b\xff");
  EXPECT_EQ(s, (std::u32string{U'a', 0xfffd, 0xfffd, U'b', 0xfffd}));
  EXPECT_EQ(TextLayout::DecodeUtf8("炸弹"), U"炸弹");
}

}  // namespace
