#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

// The files of the assets folder, read only through SDL's file functions (SDL_RWops). On a
// desktop they are plain files under the folder; on Android the folder is the APK's packed
// assets, which SDL_RWFromFile reads by their path relative to it. Nothing else of the engine
// opens an asset by itself, so both read the same way.
namespace AssetFile {
// nullptr when the file cannot be opened. The caller closes it (SDL_RWclose), or hands it to an
// SDL loader that does.
[[nodiscard]] SDL_RWops* Open(const std::string& path);
[[nodiscard]] bool Exists(const std::string& path);
// The whole file; nullopt when it cannot be opened or read.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(const std::string& path);
[[nodiscard]] std::optional<std::string> ReadText(const std::string& path);
}  // namespace AssetFile
