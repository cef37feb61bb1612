#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The local date and time as the heart timer keeps it: 100-nanosecond ticks since midnight at the
// start of 1 January of year 1. Tests and tools replace the source to move the clock at will
// (forwards by hours, or back before a stored time).
namespace TickClock {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 1 January of year 1 to 1 January 1970.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Now, on the local clock (the system's, unless a source is set).
[[nodiscard]] std::int64_t Now();
// Replaces the clock; an empty function goes back to the system's local time.
void SetSource(std::function<std::int64_t()> source);

// A whole decimal integer (an optional leading '-', digits only, fitting 64 bits), else none.
[[nodiscard]] std::optional<std::int64_t> Parse(const std::string& text);

}  // namespace TickClock
