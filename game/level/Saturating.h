#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// 32-bit sums of the rules that can grow during play (the time potion adds to the clock, every
// wanted target pays its reward): at the edge of the range they stop there instead of wrapping.
// Inside the range they are exactly the plain 32-bit arithmetic.
namespace Saturating {

[[nodiscard]] constexpr std::int32_t Clamp(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

[[nodiscard]] constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
  return Clamp(static_cast<std::int64_t>(a) + b);
}

[[nodiscard]] constexpr std::int32_t Multiply(std::int32_t a, std::int32_t b) {
  return Clamp(static_cast<std::int64_t>(a) * b);
}

}  // namespace Saturating
