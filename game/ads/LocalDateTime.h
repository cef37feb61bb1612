#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A date and time on the device's local clock, to the microsecond, from year 1 on: what the
// advert cap stores between runs. Its text is the general date-and-time form of the English
// culture, "12/24/2026 4:15:42 PM" (whole seconds), and Parse reads that form back.
class LocalDateTime {
 public:
  // 0001-01-01 00:00:00, the earliest representable time.
  static LocalDateTime MinValue() { return LocalDateTime(0); }
  static LocalDateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                                 std::int64_t microseconds = 0);
  // The local time now, from the clock set with SetClock (the system's when none).
  static LocalDateTime Now();
  // Tests set the time by hand; an empty function goes back to the system clock.
  static void SetClock(std::function<LocalDateTime()> clock);

  // The general form; none when the text is not a date and time of that form.
  static std::optional<LocalDateTime> Parse(const std::string& text);
  [[nodiscard]] std::string ToText() const;

  [[nodiscard]] int Year() const;
  // This minus `earlier`, in seconds.
  [[nodiscard]] double SecondsSince(const LocalDateTime& earlier) const;
  [[nodiscard]] LocalDateTime PlusSeconds(double seconds) const;
  bool operator==(const LocalDateTime&) const = default;

 private:
  explicit LocalDateTime(std::int64_t micros) : micros_(micros) {}
  std::int64_t micros_;  // since 0001-01-01 00:00:00
};
