/*
 * Supplies local time as a tick count and reads such counts back from text. Now calls the source
 * kept by SetSource, or falls back to SystemLocalTicks when that function is empty.
 */
#include "frontend/TickClock.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace {

// A function-local static is built on first use, so a source can be set even during static
// initialisation.
std::function<std::int64_t()>& Source() {
  static std::function<std::int64_t()> source;
  return source;
}

std::int64_t SystemLocalTicks() {
  using namespace std::chrono;
  const auto sinceEpoch = system_clock::now().time_since_epoch();
  const std::int64_t hundredNs =
      duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
  const std::time_t seconds = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  localtime_r(&seconds, &local);
  // The zone offset is in seconds: one hour east adds 3600 * 10,000,000 = 36,000,000,000 ticks.
  return TickClock::kUnixEpochTicks + hundredNs +
         static_cast<std::int64_t>(local.tm_gmtoff) * TickClock::kTicksPerSecond;
}

}  // namespace

std::int64_t TickClock::Now() {
  return Source() ? Source()() : SystemLocalTicks();
}

void TickClock::SetSource(std::function<std::int64_t()> source) {
  Source() = std::move(source);
}

std::optional<std::int64_t> TickClock::Parse(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12a" parses as 12 and is refused by
  // the end check.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}
