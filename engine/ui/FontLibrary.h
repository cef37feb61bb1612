#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ui/FontSource.h"

struct _TTF_Font;
class RenderDevice;
class Texture;

// The game's font (one that covers Latin and Chinese) through SDL2_ttf, and the glyph pictures
// made from it.
//
// The font file is looked for, in order: the file named by the setting CINDERVALE_FONT (an
// environment variable), the one the game carries among its assets ("fonts/wqy-microhei.ttc",
// copied from Debian's fonts-wqy-microhei by the build and installed and packed with the other
// assets), the build folder's copy, and on a desktop the system's WenQuanYi Micro Hei
// (/usr/share/fonts/truetype/wqy/wqy-microhei.ttc). Every one is read through SDL's file
// functions; no font service (fontconfig) is asked. The file is read as the glyphs need it, not
// kept whole in memory (see FontSource). When none
// can be opened (a headless test machine) text is laid out with fixed metrics and not drawn, so
// layout, hit testing and everything else keep working.
class FontLibrary {
 public:
  struct Glyph {
    std::unique_ptr<Texture> texture;  // nullptr for blanks
    int width = 0, height = 0;         // pixels of the picture (the line's full height)
    int offset = 0;                    // how far the picture extends left/up (the outline)
  };

  static FontLibrary& Instance();
  // A library of its own that looks only at these files, in order (the game uses Instance()).
  explicit FontLibrary(std::vector<std::string> searchPaths);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Looks for and opens the font (once; later calls return the first answer).
  bool Open();
  [[nodiscard]] bool HasFont() const;
  [[nodiscard]] const std::string& FontPath() const { return path_; }
  // Lays out with the fixed metrics (tests that must not depend on the machine), or looks for the
  // font again.
  void UseFallbackMetrics(bool fallback = true);
  // Where the font was looked for, in order (for messages and docs).
  [[nodiscard]] static std::vector<std::string> SearchPaths();

  // Metrics at a pixel size: ascent and line height, and the advance of one character
  // (kerning with the previous character included when `previous` is non-zero).
  [[nodiscard]] float Ascent(int pixelSize);
  [[nodiscard]] float LineHeight(int pixelSize);
  [[nodiscard]] float Advance(char32_t codepoint, int pixelSize, char32_t previous = 0);

  // The picture of a character at a pixel size (white, to be tinted), with an outline of
  // `outline` pixels when non-zero; made on first use for this device and kept.
  const Glyph* GetGlyph(RenderDevice& device, char32_t codepoint, int pixelSize, int outline = 0);
  [[nodiscard]] std::size_t CachedGlyphCount() const { return glyphs_.size(); }
  // Drops every glyph picture: call before the render device they were made on goes away.
  void ReleaseTextures();

 private:
  FontLibrary() = default;
  _TTF_Font* FontAt(int pixelSize, int outline);

  [[nodiscard]] std::vector<std::string> PathsToTry() const;

  std::optional<std::vector<std::string>> searchPaths_;  // nothing: SearchPaths()
  bool tried_ = false;
  bool fallback_ = false;
  std::string path_;
  std::optional<FontSource> source_;  // outlives font_, which reads from it
  // The font, at the pixel size and rim it was last asked for.
  _TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  int fontOutline_ = 0;
  std::map<std::tuple<char32_t, int, int>, Glyph> glyphs_;
  const RenderDevice* glyphDevice_ = nullptr;
};
