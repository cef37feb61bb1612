#pragma once

#include <cstdint>
#include <span>
#include <string>

// The size an image file declares, checked before any library makes a surface of it: a
// 70-byte SVG that says width="99999" would otherwise be rasterised into 40 GB, a PNG header can
// claim a million pixels a side.
namespace ImageHeader {

// Larger images than this (a side, in pixels) are not art of this game.
inline constexpr double kLargestSide = 4096.0;

// The size an SVG (`svg`) or PNG file declares, or why it cannot be loaded safely. An SVG must
// give its size on its root element (width and height, or a viewBox); a PNG's header must be
// whole. The image library may read a damaged SVG's attributes differently, so an SVG is
// rasterised into a box of the size read here (at most kLargestSide a side), never at the size
// the library believes.
struct Declared {
  std::string refusal;  // empty when the image may be loaded
  int width = 0;
  int height = 0;
};
[[nodiscard]] Declared Read(std::span<const std::uint8_t> bytes, bool svg);

}  // namespace ImageHeader
