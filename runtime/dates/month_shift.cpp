/*
 * Does calendar arithmetic in whole months and years. Both shifts compute a target year and month
 * in long long, so that a large shift cannot overflow, and leave the year range and the day to
 * clamped.
 */
#include "runtime/dates/month_shift.h"

#include <chrono>
#include <string>

#include "platform/desktop/errors.h"

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

unsigned last_day(long long year, int month) {
  using namespace std::chrono;
  return static_cast<unsigned>(
      (std::chrono::year(static_cast<int>(year)) / std::chrono::month(static_cast<unsigned>(month)) / last).day());
}

// The date of that year and month with the day held inside the month.
values::Date clamped(long long year, int month, int day, const char* operation) {
  if (year < kFirstYear || year > kLastYear)
    desktop::raise(desktop::error::kInvalidDate,
                   std::string(operation) + ": the date falls outside the years 1 to 9999.");
  // From 31 January 2024 plus one month, last is 29 and replaces 31; a day that fits is kept.
  const int last = static_cast<int>(last_day(year, month));
  return {static_cast<int>(year), month, day > last ? last : day};
}

}  // namespace

values::Date qvfeom(const values::Date& date) {
  if (date.empty()) return date;
  return {date.year, date.month, static_cast<int>(last_day(date.year, date.month))};
}

values::Date qvfaddmt(const values::Date& date, int months) {
  if (date.empty()) return date;
  // Months counted from January of year 0, so that the division below floors.
  const long long index = static_cast<long long>(date.year) * 12 + (date.month - 1) + months;
  // January 2024 minus one month has index 24287, which gives year 2023 and month0 11, December.
  long long year = index / 12;
  long long month0 = index % 12;
  // C++ division truncates toward zero, so a negative index leaves a negative remainder. Index -1
  // gives year 0 and remainder -1, corrected to month0 11 of year -1, which clamped then refuses.
  if (month0 < 0) month0 += 12, year -= 1;
  return clamped(year, static_cast<int>(month0) + 1, date.day, "qvfaddmt");
}

values::Date qvfaddyr(const values::Date& date, int years) {
  if (date.empty()) return date;
  return clamped(static_cast<long long>(date.year) + years, date.month, date.day, "qvfaddyr");
}
