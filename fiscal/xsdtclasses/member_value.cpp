/*
 * Converts scalar values to their document text and back, and tells which count as empty. Writing
 * goes through scalar_text, which picks the form by the type held. The date readers share one
 * parser for the leading date: the plain date must end there, while a date-time goes on to the
 * time. Text that is no date gives nullopt, but text that is no number gives 0, so a caller cannot
 * tell it from a real zero.
 */
#include "fiscal/xsdtclasses/member_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace fiscal {

namespace {

// Reads exactly width digits at text[pos]; advances pos.
std::optional<int> digits(std::string_view text, size_t& pos, size_t min_width, size_t max_width) {
  // Takes as many digits as it can up to max_width and fails below min_width. pos stays moved even
  // on failure, so callers give up then rather than retry.
  size_t start = pos;
  int value = 0;
  while (pos < text.size() && pos - start < max_width && text[pos] >= '0' && text[pos] <= '9')
    value = value * 10 + (text[pos++] - '0');
  if (pos - start < min_width) return std::nullopt;
  return value;
}

bool valid_date(int year, int month, int day) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes the table. February has 29 there; the leap rule below
  // then refuses 2023-02-29 and 1900-02-29 but lets 2000-02-29 pass.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > days[month - 1]) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Parses the date at the start of text; pos ends after it.
std::optional<values::Date> leading_date(std::string_view text, size_t& pos) {
  auto year = digits(text, pos, 4, 4);
  if (!year || pos >= text.size() || (text[pos] != '-' && text[pos] != '/')) return std::nullopt;
  // Kept so that the second separator must be the same: "2026/12/26" reads, "2026-12/26" does not.
  char separator = text[pos++];
  auto month = digits(text, pos, 1, 2);
  if (!month || pos >= text.size() || text[pos] != separator) return std::nullopt;
  ++pos;
  // At most two digits are taken: in "2026-12-265" the day is 26 and the "5" is left for the
  // caller to refuse.
  auto day = digits(text, pos, 1, 2);
  if (!day || !valid_date(*year, *month, *day)) return std::nullopt;
  return values::Date{*year, *month, *day};
}

}  // namespace

// One overload for each type of the variant; a type added to Scalar does not compile until it is
// handled here and in scalar_text.
bool scalar_empty(const Scalar& value) {
  struct {
    bool operator()(const std::string& text) const { return text.find_first_not_of(' ') == std::string::npos; }
    bool operator()(double number) const { return number == 0; }
    bool operator()(const values::Date& date) const { return date.empty(); }
    bool operator()(const values::DateTime& moment) const { return moment.empty(); }
    bool operator()(bool logical) const { return !logical; }
  } empty;
  return std::visit(empty, value);
}

std::string number_text(double value) {
  if (!std::isfinite(value)) return "0";
  // Round to 15 significant digits, then write the shortest plain form of that value.
  char scientific[40];
  // 14 digits after the point and one before it make 15. The sum 0.1 + 0.2, held as
  // 0.30000000000000004, becomes 3.00000000000000e-01, reads back as 0.3 and is written "0.3".
  auto written = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 14);
  double rounded = 0;
  std::from_chars(scientific, written.ptr, rounded);
  // Minus zero compares equal to 0, so this assignment drops its sign.
  if (rounded == 0) rounded = 0;  // no "-0"
  // Fixed notation has no exponent, and the largest doubles take 309 digits, hence the size.
  char plain[400];
  auto [end, ec] = std::to_chars(plain, plain + sizeof plain, rounded, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(plain, end);
}

double number_from_text(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  bool negative = false;
  // from_chars does not accept a leading "+", so the sign is taken off by hand and put back at the
  // end.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Refuses a second sign, as in "--5", and words such as "inf" that from_chars would read.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) return 0;
  double value = 0;
  // Fixed format stops at an exponent, so "1e3" gives 1; a comma ends the number too, so "-7,5"
  // gives -7.
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc()) return 0;
  return negative ? -value : value;
}

// An empty date gives empty text, but an empty number still gives "0" and an empty logical
// "false"; leaving empties out is for the caller, by scalar_empty.
std::string scalar_text(const Scalar& value) {
  struct {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(double number) const { return number_text(number); }
    std::string operator()(const values::Date& date) const { return date.empty() ? "" : date_text(date); }
    std::string operator()(const values::DateTime& moment) const { return moment.empty() ? "" : datetime_text(moment); }
    std::string operator()(bool logical) const { return logical ? "true" : "false"; }
  } text;
  return std::visit(text, value);
}

std::string date_text(const values::Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string datetime_text(const values::DateTime& value) {
  char text[16];
  std::snprintf(text, sizeof text, "T%02d:%02d:%02d", value.hour, value.minute, value.second);
  return date_text(value.date) + text;
}

std::optional<values::Date> date_from_text(std::string_view text) {
  text = trim(text);
  size_t pos = 0;
  auto date = leading_date(text, pos);
  // Anything after the day makes the text no date, a time included.
  if (!date || pos != text.size()) return std::nullopt;
  return date;
}

std::optional<values::DateTime> datetime_from_text(std::string_view text) {
  text = trim(text);
  size_t pos = 0;
  auto date = leading_date(text, pos);
  if (!date) return std::nullopt;
  values::DateTime result{*date};
  if (pos == text.size()) return result;
  if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
  ++pos;
  // The hour may have one digit, "T9:05", but minutes and seconds need two.
  auto hour = digits(text, pos, 1, 2);
  if (!hour || pos >= text.size() || text[pos] != ':') return std::nullopt;
  ++pos;
  auto minute = digits(text, pos, 2, 2);
  if (!minute) return std::nullopt;
  int second = 0;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    auto s = digits(text, pos, 2, 2);
    if (!s) return std::nullopt;
    second = *s;
  }
  // 24:00 and a leap second of 60 are refused.
  if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  // What may follow: a fraction of a second and a zone ("Z", "-03:00").
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (!digits(text, pos, 1, 20)) return std::nullopt;
  }
  std::string_view zone = text.substr(pos);
  // The zone is only recognised by its shape and never applied: "14:05:09-03:00" stays 14:05:09.
  if (!(zone.empty() || zone == "Z" || (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':')))
    return std::nullopt;
  result.hour = *hour;
  result.minute = *minute;
  result.second = second;
  return result;
}

}  // namespace fiscal
