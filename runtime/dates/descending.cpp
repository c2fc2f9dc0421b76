/*
 * Makes sort keys that reverse the natural order: text by mirroring its character codes, dates by
 * measuring the time left until a fixed end date.
 */
#include "runtime/dates/descending.h"

#include <chrono>
#include <cstdio>

#include "platform/values/cp1252.h"
#include "platform/values/text.h"

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kMicroPerDay = 1000000;

// Counts days from 1970-01-01, negative before it; key uses only differences, so the starting
// point cancels out.
long long day_number(const values::Date& date) {
  using namespace std::chrono;
  return sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} / day{static_cast<unsigned>(date.day)}}
      .time_since_epoch()
      .count();
}

std::string key(const values::DateTime& moment) {
  const values::DateTime earliest{{1, 1, 1}, 0, 0, 0};
  const values::DateTime& from = moment.empty() ? earliest : moment;
  const long long end = day_number({9999, 1, 1}) * kSecondsPerDay;
  const long long at = day_number(from.date) * kSecondsPerDay + from.hour * 3600 + from.minute * 60 + from.second;
  const long long seconds = at > end ? 0 : end - at;
  long long days = seconds / kSecondsPerDay;
  // Scales the rest of the day to millionths, adding half the divisor to round. With 43200 seconds
  // left this gives 500000, hence ".500000".
  long long micro = ((seconds % kSecondsPerDay) * kMicroPerDay + kSecondsPerDay / 2) / kSecondsPerDay;
  if (micro == kMicroPerDay) ++days, micro = 0;
  char text[32];
  // The fixed width with leading blanks makes text comparison agree with numeric order, since a
  // blank sorts before the digits.
  std::snprintf(text, sizeof text, "%8lld.%06lld", days, micro);
  return text;
}

}  // namespace

std::string qvdesc(const std::string& text) {
  std::string bytes = values::utf8_to_cp1252(text);
  for (char& c : bytes) {
    const int code = static_cast<unsigned char>(c);
    // A (65) becomes 189 and B (66) becomes 188, so B sorts first. Code 255 would give -1 and is
    // handled apart.
    c = static_cast<char>(code == 255 ? 0 : 254 - code);
  }
  return values::cp1252_to_utf8(bytes);
}

values::Value qvddesc(const values::Value& value) {
  if (const auto* date = std::get_if<values::Date>(&value)) return key({*date, 0, 0, 0});
  if (const auto* moment = std::get_if<values::DateTime>(&value)) return key(*moment);
  return value;
}
