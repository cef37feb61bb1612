#pragma once

#include "core/Math.h"

// A colour-gradient preset for text: each character is coloured from its four corners, multiplied
// with the label's colour and the markup's colour.
struct ColorGradient {
  Color topLeft = Color::White();
  Color topRight = Color::White();
  Color bottomLeft = Color::White();
  Color bottomRight = Color::White();

  static constexpr ColorGradient Vertical(Color top, Color bottom) {
    return {top, top, bottom, bottom};
  }
  static constexpr ColorGradient Horizontal(Color left, Color right) {
    return {left, right, left, right};
  }
  // The colour at (u, v) of a character box, u from left to right and v from top to bottom.
  [[nodiscard]] constexpr Color At(float u, float v) const {
    return Color::Lerp(Color::Lerp(topLeft, topRight, u), Color::Lerp(bottomLeft, bottomRight, u),
                       v);
  }
  constexpr bool operator==(const ColorGradient&) const = default;
};
