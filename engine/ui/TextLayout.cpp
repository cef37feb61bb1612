/*
 * Turns styled text runs into placed characters in canvas units. Layout flattens the runs into one
 * list of characters, measures each at the pixel size it will be drawn at, cuts the list into line
 * ranges, places the lines from the top down and then shifts them for the alignment. Alignment
 * comes last because it needs each line's width and the height of the whole text. Spaces get glyph
 * entries too, while line feeds and carriage returns get none, so glyph indices do not match
 * character positions in the source text.
 */
#include "ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/FontLibrary.h"

namespace {
struct Char {
  char32_t cp;
  // Points into the caller's runs, which outlive these entries because the list is local to
  // Layout.
  const TextRun* run;
  int pixelSize;
};

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Chinese (and other wide scripts) may break between any two characters.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xff00 && c <= 0xffef) || (c >= 0x3000 && c <= 0x303f);
}

// Closing punctuation stays with the character before it.
bool NoBreakBefore(char32_t c) {
  switch (c) {
    case U'，':
    case U'。':
    case U'、':
    case U'！':
    case U'？':
    case U'：':
    case U'；':
    case U'）':
    case U'」':
    case U'』':
    case U'”':
    case U'’':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U';':
    case U')':
      return true;
    default:
      return false;
  }
}
}  // namespace

std::u32string TextLayout::DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xe0) == 0xc0) {
      extra = 1;
      cp = b0 & 0x1f;
    } else if ((b0 & 0xf0) == 0xe0) {
      extra = 2;
      cp = b0 & 0x0f;
    } else if ((b0 & 0xf8) == 0xf0) {
      extra = 3;
      cp = b0 & 0x07;
    } else {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    // The sequence needs bytes up to i + extra, so this check keeps the loop below inside the
    // string.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(0xfffd);  // cut off at the end
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      // Only the lead byte is skipped, so a valid character that follows a broken sequence is
      // still decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs,
                                    const TextLayoutOptions& options, FontLibrary& fonts) {
  // A scale of zero or less falls back to 1, since measurements are divided by it below.
  const float ppu = options.pixelsPerUnit > 0.f ? options.pixelsPerUnit : 1.f;
  std::vector<Char> chars;
  for (const TextRun& run : runs) {
    // Fonts are measured in whole pixels, at least 1: size 36 at scale 1.5 gives 54. Results are
    // divided by the scale to return to canvas units.
    const int px = std::max(1, static_cast<int>(std::lround(run.size * ppu)));
    for (char32_t cp : DecodeUtf8(run.text)) {
      if (cp == U'\r') continue;
      chars.push_back({cp, &run, px});
    }
  }

  TextLayoutResult result;
  // Lines as ranges of `chars`, broken at line breaks and, when wrapping, at the last place a
  // line may end before it gets too wide.
  struct Line {
    std::size_t begin, end;
  };
  std::vector<Line> lines;
  std::vector<float> advances(chars.size(), 0.f);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // The previous character is passed on only when both have the same pixel size; otherwise 0
    // stands for none.
    const char32_t prev =
        i > 0 && chars[i - 1].pixelSize == chars[i].pixelSize ? chars[i - 1].cp : 0;
    advances[i] = fonts.Advance(chars[i].cp, chars[i].pixelSize, prev) / ppu;
  }
  const float maxWidth = options.maxWidth;
  std::size_t lineStart = 0;
  float x = 0.f;
  std::size_t lastBreak = std::string::npos;  // a line may end before this index
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t cp = chars[i].cp;
    if (cp == U'\n') {
      lines.push_back({lineStart, i});
      lineStart = i + 1;
      x = 0.f;
      lastBreak = std::string::npos;
      continue;
    }
    // A break needs a character before it on the line, and closing punctuation never starts a line
    // through this route.
    if (i > lineStart && !NoBreakBefore(cp) &&
        (IsSpace(chars[i - 1].cp) || BreaksAnywhere(cp) || BreaksAnywhere(chars[i - 1].cp))) {
      lastBreak = i;
    }
    // Spaces never cause a wrap and may run past the edge. The small tolerance absorbs float
    // rounding, and i > lineStart leaves at least one character on a line however narrow the limit
    // is.
    if (maxWidth > 0.f && !IsSpace(cp) && x + advances[i] > maxWidth + 1e-3f && i > lineStart) {
      // With advances of 10 and a limit of 45, "ab cdef" overflows at d; the last break is before
      // c, so the line ends there. A word with no break place is cut at the overflowing character.
      const std::size_t cut =
          lastBreak != std::string::npos && lastBreak > lineStart ? lastBreak : i;
      lines.push_back({lineStart, cut});
      lineStart = cut;
      x = 0.f;
      // Characters between the cut and i move to the new line, so their widths are counted again.
      for (std::size_t k = lineStart; k < i; ++k) x += advances[k];
      lastBreak = std::string::npos;
    }
    x += advances[i];
  }
  // The last line is added even when empty, so empty text still has one line.
  lines.push_back({lineStart, chars.size()});

  // Measure and place every line.
  float y = 0.f;
  int lineIndex = 0;
  std::vector<float> lineHeights;
  for (const Line& line : lines) {
    std::size_t end = line.end;
    while (end > line.begin && IsSpace(chars[end - 1].cp)) --end;  // trailing blanks do not count
    float width = 0.f;
    for (std::size_t k = line.begin; k < end; ++k) width += advances[k];
    float ascent = 0.f, height = 0.f;
    // Trailing blanks count towards the height, though not towards the width.
    for (std::size_t k = line.begin; k < line.end; ++k) {
      ascent = std::max(ascent, fonts.Ascent(chars[k].pixelSize) / ppu);
      height = std::max(height, fonts.LineHeight(chars[k].pixelSize) / ppu);
    }
    if (line.begin == line.end) {
      // An empty line keeps the height of the text around it.
      const float base = runs.empty() ? 0.f : runs.front().size;
      const int px = std::max(1, static_cast<int>(std::lround(base * ppu)));
      ascent = fonts.Ascent(px) / ppu;
      height = fonts.LineHeight(px) / ppu;
    }
    float pen = 0.f;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const Char& c = chars[k];
      LaidOutGlyph g;
      g.codepoint = c.cp;
      const float glyphAscent = fonts.Ascent(c.pixelSize) / ppu;
      // Smaller characters are lowered to share the baseline: ascents of 30 and 20 put the smaller
      // one 10 lower.
      g.position = {pen, y + (ascent - glyphAscent)};
      g.advance = advances[k];
      g.lineHeight = fonts.LineHeight(c.pixelSize) / ppu;
      g.size = c.run->size;
      g.color = c.run->color;
      g.underline = c.run->underline;
      g.line = lineIndex;
      result.glyphs.push_back(g);
      pen += advances[k];
    }
    result.lineWidths.push_back(width);
    lineHeights.push_back(height);
    result.size.x = std::max(result.size.x, width);
    const float step = height * options.lineSpacing;
    // Spacing applies between lines only: two lines of height 40 at spacing 1.5 take 60 + 40 =
    // 100.
    y += lineIndex + 1 < static_cast<int>(lines.size()) ? step : height;
    ++lineIndex;
  }
  result.size.y = y;

  // Alignment inside the box.
  const int a = static_cast<int>(options.alignment);
  const float hx = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float vy = static_cast<float>(a / 3) * 0.5f;  // 0 top, 0.5 middle, 1 bottom
  const float top = (options.box.y - result.size.y) * vy;
  for (LaidOutGlyph& g : result.glyphs) {
    const float lineWidth = result.lineWidths[static_cast<std::size_t>(g.line)];
    g.position.x += (options.box.x - lineWidth) * hx;
    g.position.y += top;
  }
  return result;
}
