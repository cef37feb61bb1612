#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

// The header of a RIFF/WAVE sound, read without trusting it: every chunk's declared size is
// checked against the bytes the file really has before anything is sized from it, so a 71-byte
// file that claims four gigabytes of samples is refused instead of allocated.
struct WavFormat {
  std::uint16_t encoding = 0;  // 1 integer PCM, 3 float, 0xFFFE extensible
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataBytes = 0;

  // Seconds of sound the data holds.
  [[nodiscard]] double Duration() const;
};

namespace WavFile {

// Larger sound files are not sounds of this game; they are refused before being read.
inline constexpr std::uintmax_t kLargestFile = 64u << 20;

// The format, or why the bytes are not a sound the game can play.
[[nodiscard]] std::variant<WavFormat, std::string> Inspect(std::span<const std::uint8_t> bytes);

}  // namespace WavFile
