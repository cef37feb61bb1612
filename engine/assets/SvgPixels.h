#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An SVG document rasterised into RGBA pixels, away from any drawing device: pure work on memory,
// safe to run on any thread (the textures are made from the pixels on the device's thread).
struct SvgPixels {
  // How the document is fitted to the asked size.
  enum class Fit {
    InBox,    // as large as fits `width` x `height`, keeping its aspect ratio
    Stretch,  // exactly `width` x `height`, stretched as a sprite is over its rectangle
  };

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows packed, `width` * 4 bytes each; empty when it failed
  // Why it failed (the image library's reason); empty when it did not. A Stretch that fails
  // because the document's root cannot be resized says so with `cannotStretch`.
  std::string error;
  bool cannotStretch = false;

  [[nodiscard]] bool Ok() const { return !rgba.empty(); }

  // Never throws: a picture too large for the memory left fails with "out of memory".
  [[nodiscard]] static SvgPixels Rasterise(std::string_view document, int width, int height,
                                           Fit fit);
};
