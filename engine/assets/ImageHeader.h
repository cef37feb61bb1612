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

// Why the bytes of an SVG (`svg`) or PNG cannot be loaded safely; empty when they can be handed
// to the image library. An SVG must give its size on its root element (width and height, or a
// viewBox); a PNG's header must be whole.
[[nodiscard]] std::string Refusal(std::span<const std::uint8_t> bytes, bool svg);

}  // namespace ImageHeader
