/*
 * Turns typed texts into Date and DateTime values and returns an empty one as soon as a part does
 * not read. text_to_datetime cuts its text at the first blank, gives the left piece to
 * text_to_date and reads the rest as a time. Both use split to get trimmed fields and field_number
 * to turn them into numbers. The order of day and month comes from date_order() at the moment of
 * the call.
 */
#include "platform/values/date_reading.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace values {

namespace {

// Only the view shrinks, so the results of trim and split point into the caller's text and must
// not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The number of a field of digits only; nothing for any other character or more than
// four digits.
std::optional<int> field_number(std::string_view field) {
  // The limit of four digits keeps n at 9999 or less, so the sum below cannot overflow.
  if (field.empty() || field.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // i also takes the value text.size(), which closes the last field. An empty text therefore gives
  // one empty field, never an empty vector.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      fields.push_back(trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return fields;
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table.
int days_in(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// want must be a capital letter. The cast matters because std::toupper is undefined for negative
// char values.
bool upper_is(char c, char want) { return std::toupper(static_cast<unsigned char>(c)) == want; }

}  // namespace

int expand_year(int year, int digits) {
  if (digits > 2) return year;
  return year < 50 ? 2000 + year : 1900 + year;
}

Date text_to_date(std::string_view text) {
  const std::vector<std::string_view> fields = split(trim(text), "/-.");
  if (fields.size() != 3) return {};
  const auto first = field_number(fields[0]);
  const auto second = field_number(fields[1]);
  const auto year = field_number(fields[2]);
  if (!first || !second || !year) return {};
  const bool british = date_order() == DateOrder::british;
  Date d{expand_year(*year, static_cast<int>(fields[2].size())), british ? *second : *first,
         british ? *first : *second};
  // The month is tested before days_in is called, which relies on it. 29/02/2023 fails on the day,
  // as February then has 28.
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in(d.year, d.month))
    return {};
  return d;
}

DateTime text_to_datetime(std::string_view text) {
  text = trim(text);
  const std::size_t blank = text.find(' ');
  DateTime t{text_to_date(text.substr(0, blank))};
  if (t.date.empty()) return {};
  std::string_view time = blank == std::string_view::npos ? std::string_view{} : trim(text.substr(blank + 1));
  if (time.empty()) return t;

  int marker = 0;  // 1 AM, 2 PM
  if (time.size() >= 2 && upper_is(time.back(), 'M') &&
      (upper_is(time[time.size() - 2], 'A') || upper_is(time[time.size() - 2], 'P'))) {
    marker = upper_is(time[time.size() - 2], 'A') ? 1 : 2;
    time = trim(time.substr(0, time.size() - 2));
  }
  const std::vector<std::string_view> fields = split(time, ":");
  // "AM" alone leaves one empty field and is refused, whereas ":" gives two blank fields and reads
  // as midnight.
  if (fields.size() > 3 || (fields.size() == 1 && fields[0].empty())) return {};
  int parts[3] = {0, 0, 0};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].empty()) continue;  // a field left blank
    const auto n = field_number(fields[i]);
    // field_number lets four digits through, but a time field may have two at most.
    if (!n || fields[i].size() > 2) return {};
    parts[i] = *n;
  }
  int hour = parts[0];
  if (marker != 0) {
    if (hour < 1 || hour > 12) return {};
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and 3
    // PM is 15.
    hour = hour % 12 + (marker == 2 ? 12 : 0);
  }
  if (hour > 23 || parts[1] > 59 || parts[2] > 59) return {};
  t.hour = hour;
  t.minute = parts[1];
  t.second = parts[2];
  return t;
}

}  // namespace values
