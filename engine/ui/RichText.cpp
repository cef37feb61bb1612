/*
 * Turns tagged text into runs of equal look in one pass from left to right. Parse keeps a stack of
 * colours, a stack of sizes and an underline count; opening tags push, closing tags pop, and each
 * stretch of text takes the look on top at that moment. The helpers read tag values and return
 * nothing for a bad one, which makes Parse leave that tag in the text.
 */
#include "ui/RichText.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which UTF-8 bytes become where
  // char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Takes off one matching pair of quotes; the length check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::optional<float> ParseNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  float value = 0.f;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be a number, so "12a" fails instead of giving 12.
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The size a <size=...> value asks for, relative to the label's size where it says so.
std::optional<float> ParseSize(std::string_view v, float baseSize) {
  v = Unquote(v);
  if (v.empty()) return std::nullopt;
  // For a label of size 40, "150%" gives 60, "+8" gives 48 and "-8" gives 32; "-40" would leave 0
  // and is refused.
  if (v.back() == '%') {
    const auto n = ParseNumber(v.substr(0, v.size() - 1));
    if (!n || *n < 0.f) return std::nullopt;
    return baseSize * *n / 100.f;
  }
  // More than two characters are required, so something is left for front() below.
  if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") v = v.substr(0, v.size() - 2);
  if (v.front() == '+' || v.front() == '-') {
    const auto n = ParseNumber(v.substr(1));
    if (!n) return std::nullopt;
    const float s = v.front() == '+' ? baseSize + *n : baseSize - *n;
    return s > 0.f ? std::optional<float>(s) : std::nullopt;
  }
  const auto n = ParseNumber(v);
  if (!n || *n <= 0.f) return std::nullopt;
  return *n;
}

struct Style {
  Color color;
  float size;
  bool underline;
};
}  // namespace

std::optional<Color> RichText::NamedColor(std::string_view name) {
  static const std::pair<const char*, std::uint32_t> kNames[] = {
      {"black", 0x000000ff},   {"white", 0xffffffff},     {"red", 0xff0000ff},
      {"green", 0x00ff00ff},   {"blue", 0x0000ffff},      {"yellow", 0xffff00ff},
      {"orange", 0xff8000ff},  {"purple", 0xa020f0ff},    {"aqua", 0x00ffffff},
      {"cyan", 0x00ffffff},    {"brown", 0xa52a2aff},     {"darkblue", 0x0000a0ff},
      {"fuchsia", 0xff00ffff}, {"magenta", 0xff00ffff},   {"grey", 0x808080ff},
      {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
      {"maroon", 0x800000ff},  {"navy", 0x000080ff},      {"olive", 0x808000ff},
      {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
  };
  const std::string lower = Lower(Unquote(name));
  for (const auto& [n, rgba] : kNames) {
    if (lower == n) {
      // The bytes run red, green, blue, alpha from the top: 0xff8000ff becomes 255, 128, 0, 255.
      return Color::FromBytes(
          static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
          static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
    }
  }
  return std::nullopt;
}

std::optional<Color> RichText::HexColor(std::string_view hex) {
  hex = Unquote(hex);
  if (hex.empty() || hex.front() != '#') return std::nullopt;
  hex.remove_prefix(1);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha stays opaque when the text gives only the three colour parts.
  std::uint8_t parts[4] = {0, 0, 0, 255};
  if (hex.size() == 3 || hex.size() == 4) {
    for (std::size_t i = 0; i < hex.size(); ++i) {
      const int d = digit(hex[i]);
      if (d < 0) return std::nullopt;
      // Times 17 doubles the digit: "a" is 10 and becomes 170, the same as "aa".
      parts[i] = static_cast<std::uint8_t>(d * 17);
    }
  } else if (hex.size() == 6 || hex.size() == 8) {
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int hi = digit(hex[i]);
      const int lo = digit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      parts[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
  } else {
    return std::nullopt;
  }
  return Color::FromBytes(parts[0], parts[1], parts[2], parts[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view markup, Color baseColor, float baseSize) {
  // The label's own look sits at the bottom and is never popped, so back() is valid even after
  // surplus closing tags.
  std::vector<Color> colors{baseColor};
  std::vector<float> sizes{baseSize};
  int underline = 0;
  std::vector<TextRun> runs;

  auto append = [&](std::string_view text) {
    if (text.empty()) return;
    const Style s{colors.back(), sizes.back(), underline > 0};
    // Tags that enclose nothing do not split the text around them: an empty underline pair between
    // two letters still leaves one run.
    if (!runs.empty() && runs.back().color == s.color && runs.back().size == s.size &&
        runs.back().underline == s.underline) {
      runs.back().text.append(text);
    } else {
      runs.push_back({std::string(text), s.color, s.size, s.underline});
    }
  };

  // A tag is recognised only when it is complete and means something; then it is consumed.
  auto applyTag = [&](std::string_view tag) -> bool {
    const std::size_t eq = tag.find('=');
    const std::string name = Lower(tag.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    // A tag with "=" never reaches these names, so a closing tag that carries a value stays
    // visible text.
    if (eq == std::string_view::npos) {
      if (name == "u") {
        ++underline;
        return true;
      }
      if (name == "/u") {
        if (underline > 0) --underline;
        return true;
      }
      if (name == "/color") {
        if (colors.size() > 1) colors.pop_back();
        return true;
      }
      if (name == "/size") {
        if (sizes.size() > 1) sizes.pop_back();
        return true;
      }
      return false;
    }
    if (name == "color") {
      std::optional<Color> c = HexColor(value);
      if (!c) c = NamedColor(value);
      if (!c) return false;
      c->a *= baseColor.a;  // a fading label fades its coloured words too
      colors.push_back(*c);
      return true;
    }
    if (name == "size") {
      // Relative sizes refer to the label's size, not the enclosing tag's: 50% inside a size of 10
      // gives 20 for a label of 40.
      const auto s = ParseSize(value, baseSize);
      if (!s) return false;
      sizes.push_back(*s);
      return true;
    }
    return false;
  };

  std::size_t textStart = 0;
  std::size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = markup.find('>', i + 1);
    const std::size_t nextOpen = markup.find('<', i + 1);
    const std::size_t lineEnd = markup.find('\n', i + 1);
    // The ">" must come before the next "<" and before the line ends, so a stray "<" in a sentence
    // cannot swallow a real tag after it.
    if (close == std::string_view::npos ||
        (nextOpen != std::string_view::npos && nextOpen < close) ||
        (lineEnd != std::string_view::npos && lineEnd < close)) {
      ++i;  // not a tag: the "<" is text
      continue;
    }
    const std::string_view tag = markup.substr(i + 1, close - i - 1);
    // The text so far keeps the look it had before this tag.
    append(markup.substr(textStart, i - textStart));
    // Points at the "<" itself: a refused tag stays in the next stretch and is shown, while an
    // accepted one is skipped below.
    textStart = i;
    if (tag.empty() || !applyTag(tag)) {
      ++i;
      continue;
    }
    i = close + 1;
    textStart = i;
  }
  // The rest after the last handled tag; append drops it when it is empty.
  append(markup.substr(textStart));
  return runs;
}

std::string RichText::Strip(std::string_view markup) {
  std::string out;
  for (const TextRun& run : Parse(markup, Color::White(), 1.f)) out += run.text;
  return out;
}
