/*
 * Formats a date or date-time as display text. qvdtttoc reduces either kind to one date-time,
 * settles the lengths and the clock, builds the time from DT_HOUR and QVStr2, and puts the text
 * from QvDateCalc in front. Settings left out may fall back on the global date order and the
 * shared clock setting.
 */
#include "runtime/dates/qvdtttoc.h"

#include "platform/values/text.h"
#include "startup/ground/shared.h"

namespace {

// The year right-aligned in four characters, or the last two of those.
std::string year_field(int year, bool two_digits) {
  // Padding comes first so that substr(2) has four characters to cut: 2024 gives "24".
  const std::string four = values::pad_left(std::to_string(year), 4);
  return two_digits ? four.substr(2) : four;
}

}  // namespace

std::pair<int, std::string> DT_HOUR(int hour, bool twelve_hour_clock) {
  if (!twelve_hour_clock) return {hour, ""};
  if (hour == 0) return {12, "AM"};
  if (hour < 12) return {hour, "AM"};
  if (hour == 12) return {12, "PM"};
  return {hour - 12, "PM"};
}

std::string QVStr2(int number) {
  // Keeps only the last two digits, with a leading zero: 7 gives "07" and 107 also gives "07".
  return std::string{static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
}

std::string QvDateCalc(const values::Date& date, int date_length, std::optional<int> order,
                       const std::string& separator) {
  // Tested before the order, so length 0 suppresses the date even when an order is given.
  if (date_length == 0) return "";
  enum class Fields { ymd, mdy, dmy };
  Fields fields;
  if (!order) {
    // Only the default order restricts the length; with an explicit order any other nonzero length
    // works and shows a four-digit year.
    if (date_length != 8 && date_length != 10) return "";
    // Every global order except the American one puts the day first.
    fields = values::date_order() == values::DateOrder::american ? Fields::mdy : Fields::dmy;
  } else if (*order == 0 || *order == 1) {
    fields = Fields::ymd;
  } else if (*order == 2) {
    fields = Fields::mdy;
  } else if (*order == 3) {
    fields = Fields::dmy;
  } else {
    return "";
  }
  const std::string year = year_field(date.year, date_length == 8);
  const std::string month = QVStr2(date.month);
  const std::string day = QVStr2(date.day);
  switch (fields) {
    case Fields::ymd: return year + separator + month + separator + day;
    case Fields::mdy: return month + separator + day + separator + year;
    case Fields::dmy: break;
  }
  return day + separator + month + separator + year;
}

std::string qvdtttoc(const values::Value& value, std::optional<int> date_length, std::optional<int> time_length,
                     std::optional<int> clock_format, std::optional<int> order, std::optional<std::string> separator) {
  values::DateTime moment;
  if (const auto* date = std::get_if<values::Date>(&value)) {
    moment.date = *date;
  } else if (const auto* datetime = std::get_if<values::DateTime>(&value)) {
    moment = *datetime;
  } else {
    return "";
  }
  if (moment.empty()) return "";

  // The defaults are applied again here because a caller may pass an empty optional explicitly.
  int dlen = date_length.value_or(10);
  int tlen = time_length.value_or(8);
  if (dlen == 0 && tlen == 0) dlen = 10, tlen = 8;
  const bool twelve = clock_format ? *clock_format == 1 : shared().qv_hours == 12;

  const auto [hour, marker] = DT_HOUR(moment.hour, twelve);
  std::string time;
  // The tests build on one another: length 5 passes the first two and length 8 all three. At 14:05
  // on the 12-hour clock, length 5 gives "02:05" and then the marker, "02:05PM".
  if (tlen == 2 || tlen == 5 || tlen == 8) time = QVStr2(hour);
  if (tlen == 5 || tlen == 8) time += ":" + QVStr2(moment.minute);
  if (tlen == 8) time += ":" + QVStr2(moment.second);
  time += marker;

  const std::string date = QvDateCalc(moment.date, dlen, order, separator.value_or("/"));
  return date.empty() ? time : date + " " + time;
}
