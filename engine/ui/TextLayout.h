#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "ui/RichText.h"
#include "ui/TextLabel.h"

class FontLibrary;

// Where each character of a text goes: the markup's runs broken into lines (at line breaks, and
// at spaces or between Chinese characters when wrapping), each line aligned in the box. Positions
// are in canvas units with the origin at the box's top-left and y down.
struct LaidOutGlyph {
  char32_t codepoint = 0;
  Vec2 position;  // top-left of the character's line box
  float advance = 0.f;
  float lineHeight = 0.f;
  float size = 0.f;  // font size of its run (canvas units)
  Color color;
  bool underline = false;
  int line = 0;
};

struct TextLayoutResult {
  std::vector<LaidOutGlyph> glyphs;
  std::vector<float> lineWidths;
  Vec2 size;  // width of the widest line, height of all lines
};

struct TextLayoutOptions {
  float maxWidth = 0.f;  // wrap here (0: never)
  float lineSpacing = 1.f;
  TextAlignment alignment = TextAlignment::TopLeft;
  Vec2 box;                   // the box to align in (alignment needs it)
  float pixelsPerUnit = 1.f;  // canvas scale: fonts are measured at the pixel size drawn
};

namespace TextLayout {
TextLayoutResult Layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                        FontLibrary& fonts);
// Decodes UTF-8; broken sequences become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
}  // namespace TextLayout
