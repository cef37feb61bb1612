/*
 * Finds one font file, opens it through SDL_ttf and answers text measurements and glyph textures
 * from it. Metric and glyph calls go through Open first, which settles on a file or on fallback
 * mode, and then FontAt switches the one shared TTF_Font to the size and outline wanted. Because
 * any FontAt call may change that font, a pointer from it keeps the requested state only until the
 * next call. Without a font, metrics are fixed fractions of the pixel size and GetGlyph returns
 * nullptr.
 */
#include "ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/Log.h"
#include "render/RenderDevice.h"

namespace {
// The font the game carries (copied from Debian's fonts-wqy-microhei when it is built).
constexpr const char* kAssetFont = "fonts/wqy-microhei.ttc";
// A desktop developer's machine may have only the system's copy.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr std::size_t kMaxGlyphs = 6000;  // a frame never needs more; beyond, start over

// Used when no glyph metrics are available: these ranges advance by the full pixel size, other
// characters by half. At 32 pixels U+4E2D (inside 0x2e80 to 0xa4cf) advances 32 and the letter A
// 16.
bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf) ||
         (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xff60) ||
         (c >= 0xffe0 && c <= 0xffe6);
}
}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary(std::vector<std::string> searchPaths)
    : searchPaths_(std::move(searchPaths)) {}

FontLibrary::~FontLibrary() {
  glyphs_.clear();
  // The font must close before source_ is destroyed, since it reads from it. After TTF_Quit the
  // library may no longer be called, hence the check: the shared instance lives until static
  // destruction.
  if (font_ != nullptr && TTF_WasInit() != 0) TTF_CloseFont(font_);
  font_ = nullptr;
}

std::vector<std::string> FontLibrary::SearchPaths() {
  std::vector<std::string> paths;
  if (const char* setting = SDL_getenv("CINDERVALE_FONT"); setting != nullptr && *setting != '\0') {
    paths.emplace_back(setting);
  }
  paths.push_back(Assets::Get().PathOf(kAssetFont));
#ifdef CINDERVALE_BUILD_FONT
  paths.emplace_back(CINDERVALE_BUILD_FONT);
#endif
#ifndef __ANDROID__
  paths.emplace_back(kSystemFont);
#endif
  return paths;
}

std::vector<std::string> FontLibrary::PathsToTry() const {
  return searchPaths_ ? *searchPaths_ : SearchPaths();
}

bool FontLibrary::Open() {
  if (tried_) return HasFont();
  // Set before the search, so a failure is remembered too and the files are not probed again for
  // each measured character.
  tried_ = true;
  if (fallback_) return false;
  if (source_) return true;  // opened before; the font still reads from it
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Warning(std::string("text: SDL_ttf could not start (") + TTF_GetError() +
                 "); text is laid out but not drawn");
    fallback_ = true;
    return false;
  }
  const std::vector<std::string> paths = PathsToTry();
  for (const std::string& path : paths) {
    source_ = FontSource::Open(path);
    if (!source_) continue;
    path_ = path;
    // Opening the file does not prove that it is a font, so a trial size is opened. On failure
    // font_ is still null, and the source can be dropped without a font reading from it.
    if (FontAt(32, 0) != nullptr) return true;
    Log::Warning("text: " + path + " is not a font SDL_ttf can open; trying the next one");
    source_.reset();
    path_.clear();
  }
  std::string tried;
  for (const std::string& p : paths) tried += (tried.empty() ? "" : ", ") + p;
  Log::Warning("text: no font found (looked at " + tried +
               "); set CINDERVALE_FONT to a .ttf/.ttc file. Text is laid out but not drawn");
  fallback_ = true;
  return false;
}

void FontLibrary::ReleaseTextures() {
  glyphs_.clear();
  glyphDevice_ = nullptr;
}

bool FontLibrary::HasFont() const {
  return !fallback_ && source_.has_value();
}

void FontLibrary::UseFallbackMetrics(bool fallback) {
  fallback_ = fallback;
  // Passing false clears tried_, so the next Open runs again; it keeps a source that is already
  // open and otherwise repeats the search.
  tried_ = fallback;
  glyphs_.clear();
}

_TTF_Font* FontLibrary::FontAt(int pixelSize, int outline) {
  if (!source_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  // One font for every size and rim: each opened font holds its own copy of the face's tables
  // (some 300 KB for this font, and the interface uses twenty-odd sizes). Sizes change rarely:
  // laid-out text and glyph pictures are kept by their users.
  if (font_ == nullptr) {
    font_ = source_->OpenFont(pixelSize);
    if (font_ == nullptr) return nullptr;
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    fontSize_ = pixelSize;
    fontOutline_ = 0;
  }
  if (fontSize_ != pixelSize) {
    if (TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
    fontSize_ = pixelSize;
  }
  // The outline stays set on the shared font, so metric calls pass 0 to measure without a rim left
  // by an earlier glyph.
  if (fontOutline_ != outline) {
    TTF_SetFontOutline(font_, outline);
    fontOutline_ = outline;
  }
  return font_;
}

float FontLibrary::Ascent(int pixelSize) {
  if (Open()) {
    if (TTF_Font* f = FontAt(pixelSize, 0)) return static_cast<float>(TTF_FontAscent(f));
  }
  return 0.8f * static_cast<float>(pixelSize);
}

float FontLibrary::LineHeight(int pixelSize) {
  if (Open()) {
    if (TTF_Font* f = FontAt(pixelSize, 0)) return static_cast<float>(TTF_FontLineSkip(f));
  }
  return 1.2f * static_cast<float>(pixelSize);
}

float FontLibrary::Advance(char32_t codepoint, int pixelSize, char32_t previous) {
  if (codepoint == U'\n') return 0.f;
  if (Open()) {
    if (TTF_Font* f = FontAt(pixelSize, 0)) {
      int advance = 0;
      if (TTF_GlyphMetrics32(f, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
        const int kern = previous != 0 ? TTF_GetFontKerningSizeGlyphs32(f, previous, codepoint) : 0;
        return static_cast<float>(advance + kern);
      }
    }
  }
  return (Wide(codepoint) ? 1.f : 0.5f) * static_cast<float>(pixelSize);
}

const FontLibrary::Glyph* FontLibrary::GetGlyph(RenderDevice& device, char32_t codepoint,
                                                int pixelSize, int outline) {
  if (!Open()) return nullptr;
  // Textures belong to the device that made them, so another device empties the cache. Clearing
  // also invalidates every Glyph pointer handed out before.
  if (glyphDevice_ != &device || glyphs_.size() > kMaxGlyphs) {
    glyphs_.clear();
    glyphDevice_ = &device;
  }
  const auto key = std::make_tuple(codepoint, pixelSize, outline);
  if (const auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  // The entry is stored before rendering, so blanks and failed characters stay cached without a
  // texture and are not rendered again.
  Glyph& glyph = glyphs_[key];
  glyph.offset = outline;
  if (codepoint == U' ' || codepoint == U'\n' || codepoint == U'\t' || codepoint == 0x3000) {
    return &glyph;
  }
  TTF_Font* font = FontAt(pixelSize, outline);
  if (font == nullptr) return &glyph;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return &glyph;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) return &glyph;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Rows are copied one by one because a surface's pitch may exceed width * 4, while the texture
  // data is tightly packed.
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy(row, row + rgba->w * 4,
              pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  glyph.width = rgba->w;
  glyph.height = rgba->h;
  SDL_FreeSurface(rgba);
  if (glyph.width > 0 && glyph.height > 0) {
    glyph.texture = device.CreateTexture(glyph.width, glyph.height, pixels.data());
  }
  return &glyph;
}
