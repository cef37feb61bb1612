/*
 * Walks the chunks of a WAV file held in memory and returns its format and sample size, or a
 * sentence saying why it is refused. Inspect does the walking and Checked judges the format chunk.
 * U32, U16 and IdIs do not check bounds, so the bytes they read must be known to exist before each
 * call. The samples themselves are not read.
 */
#include "assets/WavFile.h"

#include <cstring>

namespace {

// Lowest byte first, whatever the machine's own order: 10 01 00 00 in hex is 272. Each byte is
// widened before its shift so that a high top byte cannot reach the sign bit of an int.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool IdIs(std::span<const std::uint8_t> b, std::size_t at, const char* id) {
  return std::memcmp(b.data() + at, id, 4) == 0;
}

// An empty string means the format is accepted.
std::string Checked(const WavFormat& f) {
  if (f.encoding != 1 && f.encoding != 3 && f.encoding != 0xFFFE) {
    return "the sample encoding " + std::to_string(f.encoding) + " is not PCM";
  }
  if (f.channels == 0 || f.channels > 8) {
    return "it declares " + std::to_string(f.channels) + " channels (1 to 8 are playable)";
  }
  if (f.sampleRate < 1000 || f.sampleRate > 384000) {
    return "it declares " + std::to_string(f.sampleRate) + " samples a second";
  }
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16 && f.bitsPerSample != 24 &&
      f.bitsPerSample != 32) {
    return "it declares " + std::to_string(f.bitsPerSample) + " bits a sample";
  }
  return {};
}

}  // namespace

double WavFormat::Duration() const {
  // A frame is one sample for each channel: 2 channels of 16 bits make 4 bytes, so 176400 bytes at
  // 44100 frames a second last 1 second.
  const double frameBytes = static_cast<double>(channels) * (bitsPerSample / 8);
  if (frameBytes <= 0.0 || sampleRate == 0) return 0.0;
  return static_cast<double>(dataBytes) / frameBytes / sampleRate;
}

std::variant<WavFormat, std::string> WavFile::Inspect(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kLargestFile) return std::string("larger than 64 MiB");
  if (bytes.size() < 12 || !IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE")) {
    return std::string("not a RIFF/WAVE file");
  }
  // The RIFF size counts from byte 8; a file may carry a little padding past it, never less.
  const std::uint64_t riffEnd = 8ull + U32(bytes, 4);
  // The sum is made in 64 bits, so a declared size near 4 GiB cannot wrap round and pass this
  // test.
  if (riffEnd > bytes.size()) {
    return "it declares " + std::to_string(riffEnd) + " bytes but the file has " +
           std::to_string(bytes.size());
  }
  WavFormat format;
  bool haveFormat = false;
  std::size_t at = 12;
  // A chunk header needs 8 bytes; a shorter rest is ignored. A chunk at 12 with size 5 has its
  // body at 20, and the next chunk starts at 26.
  while (at + 8 <= riffEnd) {
    const std::uint32_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Compared with what is left instead of adding `size` to `body`, which could overflow where
    // size_t has 32 bits. The loop condition keeps `body` within riffEnd, so the subtraction
    // cannot go below zero.
    if (size > riffEnd - body) {
      return "a chunk declares " + std::to_string(size) + " bytes but only " +
             std::to_string(riffEnd - body) + " follow";
    }
    if (IdIs(bytes, at, "fmt ")) {
      // The last field read here ends at byte 16 of the body; anything longer is skipped.
      if (size < 16) return std::string("the format chunk is too short");
      format.encoding = U16(bytes, body);
      format.channels = U16(bytes, body + 2);
      format.sampleRate = U32(bytes, body + 4);
      format.bitsPerSample = U16(bytes, body + 14);
      if (std::string why = Checked(format); !why.empty()) return why;
      haveFormat = true;
    } else if (IdIs(bytes, at, "data")) {
      // The walk ends at the first data chunk, so the format has to be known by then.
      if (!haveFormat) return std::string("the samples come before their format");
      format.dataBytes = size;
      return format;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1u);
  }
  return std::string(haveFormat ? "it has no samples (no data chunk)" : "it has no format chunk");
}
