/*
 * Checks how markup is split into runs of text that share a colour, size and underline, and how
 * Strip leaves only the visible text. A table of cases feeds one parameterised test that compares
 * the whole list of runs; two further tests cover fading and Strip. The common rule is that a tag
 * which cannot be understood stays in the text, while a known closing tag with nothing to close
 * disappears.
 */
#include <gtest/gtest.h>

#include "ui/RichText.h"

namespace {
// The three channels differ from each other and from the tag colours, so a run with the wrong
// colour cannot pass by chance.
constexpr Color kBase{0.2f, 0.4f, 0.6f, 1.f};
constexpr float kSize = 30.f;
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};

// The defaults are the values given to Parse, so a case spells out only what its tags change.
TextRun Run(std::string text, Color color = kBase, float size = kSize, bool underline = false) {
  return TextRun{std::move(text), color, size, underline};
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct Case {
  const char* name;
  const char* markup;
  std::vector<TextRun> runs;
};

class RichTextCases : public testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ParsesIntoRuns) {
  const Case& c = GetParam();
  EXPECT_EQ(RichText::Parse(c.markup, kBase, kSize), c.runs) << c.markup;
}

// Relative sizes start from 30: 50% gives 15, +10 gives 40 and -10 gives 20. A bad opening tag
// stays as text and opens nothing, so its closing tag is a stray and vanishes:
// "<color=reddish>x</color>" becomes "<color=reddish>x". An unknown tag keeps both its ends.
// Neighbouring pieces of the same style form one run even across a dropped tag, as in " paid.!".
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextCases,
    testing::Values(
        Case{"plain", "Kill no more than 3", {Run("Kill no more than 3")}},
        Case{"named", "a <color=red>b</color> c", {Run("a "), Run("b", kRed), Run(" c")}},
        Case{"named_any_case", "<color=BLACK>x</color>", {Run("x", kBlack)}},
        Case{"hex6", "<color=#00FF00>go</color>", {Run("go", {0.f, 1.f, 0.f, 1.f})}},
        Case{"hex8", "<color=#FF000080>h</color>", {Run("h", {1.f, 0.f, 0.f, 128.f / 255.f})}},
        Case{"hex3", "<color=#f00>r</color>", {Run("r", kRed)}},
        Case{"quoted", "<color=\"red\">q</color>", {Run("q", kRed)}},
        Case{"size", "<size=20>Decoding...</size>", {Run("Decoding...", kBase, 20.f)}},
        Case{"relative_sizes",
             "<size=50%>a</size><size=+10>b</size><size=-10>c</size>",
             {Run("a", kBase, 15.f), Run("b", kBase, 40.f), Run("c", kBase, 20.f)}},
        Case{"nested_size_underline",
             "<u>x<size=50>y</size>z</u>w",
             {Run("x", kBase, kSize, true), Run("y", kBase, 50.f, true),
              Run("z", kBase, kSize, true), Run("w")}},
        Case{"nested_colors_restore",
             "<color=red>a<color=black>b</color>c</color>d",
             {Run("a", kRed), Run("b", kBlack), Run("c", kRed), Run("d")}},
        // The wanted poster leaves its first colour open and closes one more than it opens.
        Case{"unbalanced",
             "<color=black>Age</color><color=red><u><size=50>9$</size></u></color> paid.</color>!",
             {Run("Age", kBlack), Run("9$", kRed, 50.f, true), Run(" paid.!")}},
        Case{"unknown_tag_is_text", "<b>bold</b>", {Run("<b>bold</b>")}},
        Case{"bad_color_is_text", "<color=reddish>x</color>", {Run("<color=reddish>x")}},
        Case{"bad_hex_is_text", "<color=#12345>x", {Run("<color=#12345>x")}},
        Case{"bad_size_is_text", "<size=abc>x</size>", {Run("<size=abc>x")}},
        Case{"zero_size_is_text", "<size=0>x", {Run("<size=0>x")}},
        Case{"lone_angle", "1 < 2 and 3 > 2", {Run("1 < 2 and 3 > 2")}},
        Case{"unclosed_angle", "a <color=red", {Run("a <color=red")}},
        Case{"angle_before_tag", "<<u>x</u>", {Run("<"), Run("x", kBase, kSize, true)}},
        Case{"empty_tag", "<>", {Run("<>")}},
        Case{"tag_across_lines_is_text", "<color=red\n>x", {Run("<color=red\n>x")}},
        Case{"stray_close_dropped", "</u></size>x", {Run("x")}},
        Case{"chinese", "<color=red>引爆</color>大楼", {Run("引爆", kRed), Run("大楼")}}),
    [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// The tag's alpha is multiplied by the label's: 128/255 times 0.5 is about 0.25.
TEST(RichText, TagColoursFadeWithTheLabel) {
  const Color faded{1.f, 1.f, 1.f, 0.5f};
  const auto runs = RichText::Parse("<color=#FF000080>x</color>", faded, kSize);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].color.a, 0.5f * 128.f / 255.f, 1e-6f);
}

TEST(RichText, StripShowsWhatIsDrawn) {
  EXPECT_EQ(RichText::Strip("<size=20>Decoding...</size>"), "Decoding...");
  EXPECT_EQ(RichText::Strip("a <b>c</b> <color=red>d"), "a <b>c</b> d");
}
}  // namespace
