/*
 * Converts between date values and fixed-position texts. Reading takes each part by its position
 * and ignores the separators, so a "T" between date and time reads like a blank; the calendar and
 * clock ranges are checked afterwards. NULs become blanks before anything else is looked at.
 * Writing pads each part through qv_str_fill, so the positions match those that reading expects.
 */
#include "datastore/date_text.h"

#include <algorithm>

#include "platform/values/text.h"

namespace {

// The number that the text begins with, as the runtime reads it: leading blanks skipped,
// a sign, then digits; 0 when there are none.
int val(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  int sign = 1;
  // Steps past either sign before the digits are read, so "-5" gives -5 and "+5" gives 5.
  if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
  int n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
  return sign * n;
}

// Characters from..from+count of text (1-based), as far as the text reaches.
int part(const std::string& text, std::size_t from, std::size_t count) {
  // A start beyond the end gives 0 and avoids the exception substr would throw; "2026-12"
  // therefore has day 0, which date_of turns into 1.
  return from - 1 < text.size() ? val(text.substr(from - 1, count)) : 0;
}

std::string without_nul(std::string text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

bool valid(const values::Date& d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

values::Date date_of(const std::string& text) {
  // "2026-00-00" becomes 1 January 2026, but "2026-02-30" fails the check and gives the empty
  // date.
  const values::Date d{part(text, 1, 4), std::max(part(text, 6, 2), 1), std::max(part(text, 9, 2), 1)};
  return valid(d) ? d : values::Date{};
}

std::string two(int n) { return qv_str_fill(n, 2); }

}  // namespace

values::Date qv_str_to_date(const std::string& text) {
  const std::string t = without_nul(text);
  if (values::blank(t) || part(t, 1, 4) < 100) return {};
  return date_of(t);
}

values::DateTime qv_str_to_datetime(const std::string& text) {
  const std::string t = without_nul(text);
  if (values::blank(t)) return {};
  const int hour = part(t, 12, 2), minute = part(t, 15, 2), second = part(t, 18, 2);
  // Tested before the year, so a bad time empties the whole value even when its date is good.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  // "0001-01-01 00:00:00" is empty, while "0001-01-01 08:30:00" keeps its time on the minimum
  // date.
  if (part(t, 1, 4) < 100) {
    if (hour == 0 && minute == 0 && second == 0) return {};
    return {kMinDate, hour, minute, second};
  }
  const values::Date d = date_of(t);
  if (d.empty()) return {};
  return {d, hour, minute, second};
}

std::string qv_date_to_Str(const values::Date& date) {
  return qv_str_fill(date.year, 4) + "-" + two(date.month) + "-" + two(date.day);
}

std::string qv_datetime_to_Str(const values::DateTime& value) {
  return qv_date_to_Str(value.date) + " " + two(value.hour) + ":" + two(value.minute) + ":" + two(value.second);
}

bool qv_is_mindate(const values::Date& date) { return date == kMinDate; }

bool qv_is_mindate(const values::DateTime& value) { return qv_is_mindate(value.date); }

bool qv_is_mindatetime(const values::DateTime& value) {
  return qv_is_mindate(value.date) && value.hour == 0 && value.minute == 0 && value.second == 0;
}

// For 7 in width 2 the text " 7" becomes "07".
std::string qv_str_fill(double number, int width) {
  std::string text = values::number_to_text(number, width, 0);
  std::replace(text.begin(), text.end(), ' ', '0');
  return text;
}

// Without a NUL, find gives npos and substr returns the whole text.
std::string qv_lvchar_to_char(const std::string& text) { return text.substr(0, text.find('\0')); }
