#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;
struct _TTF_Font;

// Where SDL_ttf reads a font file from, at the least resident memory it can. A plain file is
// kept open and FreeType reads from it only the tables and outlines it needs, as it needs them
// (a few hundred KB of the game's 5 MB collection); the file is never mapped, so a file cut
// short or removed while open makes reads fail (FreeType reports errors, the glyph is blank)
// where a mapping would stop the game with SIGBUS. Anything else SDL opens by a path (an
// Android APK's packed assets, read through the AssetManager, which may be compressed and slow
// to seek) is read whole into memory once, as before.
class FontSource {
 public:
  // nullopt when the file cannot be opened or holds nothing.
  [[nodiscard]] static std::optional<FontSource> Open(const std::string& path);
  // The same for a stream already open (taken over, closed when done with).
  [[nodiscard]] static std::optional<FontSource> FromStream(SDL_RWops* stream);

  // Face 0 at a pixel size; nullptr when it is not a font SDL_ttf can open. The font reads from
  // this source: close it (TTF_CloseFont) before the source goes away. One font at a time.
  [[nodiscard]] _TTF_Font* OpenFont(int pixelSize);
  // Whether the file was read whole into memory (not a plain file).
  [[nodiscard]] bool InMemory() const { return !bytes_.empty(); }

 private:
  struct Closer {
    void operator()(SDL_RWops* stream) const;
  };
  FontSource() = default;

  std::unique_ptr<SDL_RWops, Closer> file_;  // the open plain file, or nothing
  std::vector<std::uint8_t> bytes_;          // the whole file, or nothing
};
