#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

// One stretch of text with the same look, after the markup has been read.
struct TextRun {
  std::string text;  // UTF-8, without tags
  Color color = Color::White();
  float size = 36.f;
  bool underline = false;
  bool operator==(const TextRun&) const = default;
};

// The rich-text markup of text labels:
//   <color=NAME> or <color=#RRGGBB> / #RRGGBBAA / #RGB / #RGBA ... </color>
//   <size=N> (canvas units), <size=N%>, <size=+N>, <size=-N> ... </size>
//   <u> ... </u>
// Tags nest; a closing tag ends the latest open tag of its kind and a closing tag with nothing
// open is dropped. Anything else that looks like a tag (an unknown name, a bad value, a "<"
// without ">") is shown as it is written.
namespace RichText {
// Runs of the markup, starting from the label's own colour and size. Neighbouring runs with the
// same look are merged; line breaks stay inside the text.
std::vector<TextRun> Parse(std::string_view markup, Color baseColor, float baseSize);
// The text without its markup (what would be shown).
std::string Strip(std::string_view markup);
// A colour name that the markup knows ("red", "black", ...), case-insensitive.
std::optional<Color> NamedColor(std::string_view name);
// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> HexColor(std::string_view hex);
}  // namespace RichText
