/*
 * Every read goes through Open, so an empty path fails before SDL sees it; Exists and Read close
 * the stream they open, and ReadText copies Read's bytes into a string.
 */
#include "assets/AssetFile.h"

#include <SDL.h>

SDL_RWops* AssetFile::Open(const std::string& path) {
  if (path.empty()) return nullptr;
  return SDL_RWFromFile(path.c_str(), "rb");
}

bool AssetFile::Exists(const std::string& path) {
  SDL_RWops* rw = Open(path);
  if (rw == nullptr) return false;
  // A folder opens on some systems but has no size.
  const Sint64 size = SDL_RWsize(rw);
  SDL_RWclose(rw);
  return size >= 0;
}

std::optional<std::vector<std::uint8_t>> AssetFile::Read(const std::string& path) {
  SDL_RWops* rw = Open(path);
  if (rw == nullptr) return std::nullopt;
  std::vector<std::uint8_t> data;
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0) data.reserve(static_cast<std::size_t>(size));
  std::uint8_t chunk[64 * 1024];
  bool ok = size >= 0;
  // The reported size only sizes the reserve; the loop takes 64 KiB at a time until a short read.
  // A file of exactly 65,536 bytes needs a second read, which returns 0.
  while (ok) {
    const std::size_t got = SDL_RWread(rw, chunk, 1, sizeof(chunk));
    data.insert(data.end(), chunk, chunk + got);
    if (got < sizeof(chunk)) break;
  }
  SDL_RWclose(rw);
  if (!ok) return std::nullopt;
  return data;
}

std::optional<std::string> AssetFile::ReadText(const std::string& path) {
  auto bytes = Read(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}
