/*
 * Checks the rewriting of an SVG's root tag to a requested pixel size. The old width, height and
 * aspect setting go, new ones are added at the tag's end, and a missing view box is built from the
 * old size: 10px by 5 gives 0 0 10.000000 5.000000. Text that cannot be resized gives an empty
 * optional.
 */
#include <gtest/gtest.h>

#include "assets/SvgAtSize.h"

namespace {

TEST(SvgAtSize, TheRootTakesTheSizeAndLetsItsAspectGo) {
  struct Case {
    const char* name;
    const char* svg;
    const char* want;  // the new root tag
  } cases[] = {
      {"with a view box",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64"><rect/></svg>)",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="300" height="20" preserveAspectRatio="none">)"},
      {"without one, from the old size",
       "<?xml version=\"1.0\"?>\n<svg width='10px' height=\"5\" preserveAspectRatio=\"xMidYMid\">"
       "<g/></svg>",
       R"(<svg viewBox="0 0 10.000000 5.000000" width="300" height="20" preserveAspectRatio="none">)"},
      {"a comment naming svg before the root",
       R"(<!-- an <svgish> note --><svg viewBox="0 0 1 1"/>)",
       R"(<svg viewBox="0 0 1 1" width="300" height="20" preserveAspectRatio="none"/>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sized = SvgAtSize(c.svg, 300, 20);
    // An empty result must end the test here, because the next line dereferences it.
    ASSERT_TRUE(sized.has_value());
    EXPECT_NE(sized->find(c.want), std::string::npos) << *sized;
  }
  // What follows the root is kept as it was.
  EXPECT_NE(SvgAtSize(cases[0].svg, 300, 20)->find("><rect/></svg>"), std::string::npos);
}

TEST(SvgAtSize, TextItCannotResizeIsRefused) {
  for (const char* svg : {"", "<html/>", "<svg width=\"5\"", "<svg width=5 height=5>",
                          "<svg>no size, no view box</svg>"}) {
    SCOPED_TRACE(svg);
    EXPECT_FALSE(SvgAtSize(svg, 10, 10).has_value());
  }
  // The text itself can be resized, as the last case above shows; the zero width alone causes the
  // refusal.
  EXPECT_FALSE(SvgAtSize(R"(<svg viewBox="0 0 1 1"/>)", 0, 10).has_value());
}

}  // namespace
