#include <gtest/gtest.h>

#include <string>

#include "assets/JsonText.h"

namespace {

using nlohmann::json;

std::string Nested(int depth, const std::string& inside = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inside +
         std::string(static_cast<std::size_t>(depth), ']');
}

std::string ErrorOf(const std::string& text) {
  try {
    (void)JsonText::Parse(text);
  } catch (const JsonText::Error& e) {
    return e.what();
  }
  return "";
}

// Whatever the text holds, the answer is a value or an Error with a place; the library's own
// exceptions (out of range for 1e400) and stack-deep nesting never get out.
TEST(JsonTextTest, RefusesWhatTheGameCannotCarryWithAPlace) {
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"countdownTime": 1e400})", "line 1, column 19: the number 1e400 is too large"},
      {"[1,\n -1E+999]", "line 2, column 2: the number -1E+999 is too large"},
      {"[1e-400, 1e308, 18446744073709551616]", ""},  // underflow is 0; a big integer a double
      {Nested(JsonText::kMaxDepth), ""},
      {Nested(JsonText::kMaxDepth + 1), "line 1, column 65: nested deeper than 64 levels"},
      {Nested(100000), "nested deeper than 64 levels"},
      {"{\"a\": " + Nested(70, "{}") + "}", "nested deeper than 64 levels"},
      // Brackets and numbers inside texts are only letters.
      {"[\"" + std::string(200, '[') + " 1e999 \\\" ]\"]", ""},
      {"{\"a\": 1,, }", "line 1, column 9: not valid JSON"},
      {"", "not valid JSON"},
      {"[1] [2]", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const std::string error = ErrorOf(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(JsonTextTest, ShownValuesAreCutAndCostNoMoreThanTheirCut) {
  EXPECT_EQ(JsonText::Shown(json::parse(R"({"a":[1,2.5,"x"]})")), R"({"a":[1,2.5,"x"]})");
  EXPECT_EQ(JsonText::Shown(json(std::string(1'000'000, 'x'))),
            "\"" + std::string(36, 'x') + "...");

  // Built by hand, deeper than any parse would allow: shown without walking it all.
  json deep = json::array();
  for (int i = 0; i < 200'000; ++i) deep = json::array({std::move(deep)});
  const std::string shown = JsonText::Shown(deep);
  EXPECT_EQ(shown, std::string(37, '[') + "...");

  json wide = json::array();
  for (int i = 0; i < 100'000; ++i) wide.push_back(i);
  EXPECT_EQ(JsonText::Shown(wide).size(), 40u);
  EXPECT_EQ(JsonText::Shown(wide, 10), "[0,1,2,...");
}

}  // namespace
