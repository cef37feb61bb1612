/*
 * Converts between calendar dates, English date text and one count of microseconds since
 * 0001-01-01, so that comparing or adding times is plain integer arithmetic. FromCivil turns a
 * date into that count through DaysFromCivil, while ToText and Year go back through CivilFromDays.
 * Parse checks the ranges before it calls FromCivil, which checks none itself. Now reads the clock
 * kept in ClockOverride when one is set and the system's local time otherwise.
 */
#include "ads/LocalDateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so a leap day is the last day of its year and shifts no later
  // month. For 1970-01-01 the year becomes 1969, with 306 as day of the year, and the result is
  // 719162.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 31 for April,
  // 61 for May.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719162 days lie between 0001-01-01 and 1970-01-01; the formula counts from 1970.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

Civil CivilFromDays(std::int64_t days) {
  // Moves the start to 0000-03-01, 306 days before 0001-01-01, to match the March-based years.
  days += 719468 - 719162;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. The last term keeps day 146096, the leap day
  // that ends a 400-year era, in year 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Months 10 and 11 of the March-based year are January and February, which belong to the next
  // civil year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

std::function<LocalDateTime()>& ClockOverride() {
  static std::function<LocalDateTime()> clock;
  return clock;
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                       int second, std::int64_t microseconds) {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return LocalDateTime(seconds * kMicrosPerSecond + microseconds);
}

LocalDateTime LocalDateTime::Now() {
  if (const auto& clock = ClockOverride()) return clock();
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The part of the second that time_t drops. It would be negative if the conversion rounded up,
  // hence the clamp to 0 below.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch() -
                                                                            std::chrono::seconds(t))
                          .count();
  return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min, local.tm_sec, micros < 0 ? 0 : micros);
}

void LocalDateTime::SetClock(std::function<LocalDateTime()> clock) {
  ClockOverride() = std::move(clock);
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& text) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  char half[3] = {};
  // %n stores how many characters were read and does not count among the 7 results. Comparing it
  // with the text's length rejects anything left over at the end.
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[APM]%n", &month, &day, &year, &hour, &minute,
                  &second, half, &used) != 7 ||
      static_cast<std::size_t>(used) != text.size()) {
    return std::nullopt;
  }
  const std::string h(half);
  // The scan also lets through pairs such as "MM", so the half is compared in full. Year and month
  // are tested before the day because DaysInMonth relies on a valid month.
  if ((h != "AM" && h != "PM") || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 1 || hour > 12 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  // 12 AM becomes hour 0, 12 PM stays 12 and 4 PM becomes 16.
  const int hour24 = hour % 12 + (h == "PM" ? 12 : 0);
  return FromCivil(year, month, day, hour24, minute, second);
}

std::string LocalDateTime::ToText() const {
  const std::int64_t seconds = micros_ / kMicrosPerSecond;
  const Civil c = CivilFromDays(seconds / kSecondsPerDay);
  const auto inDay = static_cast<int>(seconds % kSecondsPerDay);
  const int hour24 = inDay / 3600;
  const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
  char out[48];
  std::snprintf(out, sizeof out, "%u/%u/%lld %d:%02d:%02d %s", c.month, c.day,
                static_cast<long long>(c.year), hour12, inDay / 60 % 60, inDay % 60,
                hour24 < 12 ? "AM" : "PM");
  return out;
}

int LocalDateTime::Year() const {
  return static_cast<int>(CivilFromDays(micros_ / kMicrosPerSecond / kSecondsPerDay).year);
}

double LocalDateTime::SecondsSince(const LocalDateTime& earlier) const {
  // Subtracts as integers first: a present-day count is too large for a double to hold to the
  // microsecond.
  return static_cast<double>(micros_ - earlier.micros_) / static_cast<double>(kMicrosPerSecond);
}

LocalDateTime LocalDateTime::PlusSeconds(double seconds) const {
  return LocalDateTime(micros_ + static_cast<std::int64_t>(seconds * kMicrosPerSecond));
}
