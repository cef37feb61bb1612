#include "ui/FontSource.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "assets/AssetFile.h"

namespace {
// Files SDL reads through the system's own file calls (seeking is cheap, nothing is unpacked).
bool IsPlainFile(const SDL_RWops& stream) {
  return stream.type == SDL_RWOPS_STDFILE || stream.type == SDL_RWOPS_WINFILE;
}
}  // namespace

void FontSource::Closer::operator()(SDL_RWops* stream) const {
  SDL_RWclose(stream);
}

std::optional<FontSource> FontSource::Open(const std::string& path) {
  SDL_RWops* stream = AssetFile::Open(path);
  if (stream == nullptr) return std::nullopt;
  return FromStream(stream);
}

std::optional<FontSource> FontSource::FromStream(SDL_RWops* stream) {
  if (stream == nullptr) return std::nullopt;
  FontSource source;
  source.file_.reset(stream);
  if (SDL_RWsize(stream) <= 0) return std::nullopt;  // empty, or a folder
  if (IsPlainFile(*stream)) return source;
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const std::size_t got = SDL_RWread(stream, chunk, 1, sizeof(chunk));
    source.bytes_.insert(source.bytes_.end(), chunk, chunk + got);
    if (got < sizeof(chunk)) break;
  }
  source.file_.reset();
  if (source.bytes_.empty()) return std::nullopt;
  source.bytes_.shrink_to_fit();
  return source;
}

_TTF_Font* FontSource::OpenFont(int pixelSize) {
  if (file_) {
    // SDL_ttf reads the font from where the stream stands when it is opened.
    if (SDL_RWseek(file_.get(), 0, RW_SEEK_SET) != 0) return nullptr;
    return TTF_OpenFontIndexRW(file_.get(), 0, pixelSize, 0);
  }
  if (bytes_.empty()) return nullptr;
  SDL_RWops* memory = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  return memory != nullptr ? TTF_OpenFontIndexRW(memory, 1, pixelSize, 0) : nullptr;
}
