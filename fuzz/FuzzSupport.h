#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/Log.h"

// What every reader's fuzz target shares: the input as text, a scratch folder of its own, and a
// quiet log (the readers report every bad input, which is what they should do, millions of times).
namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
  static const bool once = [] {
    Log::SetSink([](Log::Level, std::string_view) {});
    return true;
  }();
  (void)once;
}

// A folder for this process, removed and made again on demand.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("cindervale-fuzz-" + std::to_string(static_cast<long long>(::getpid())));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
