/*
 * Writes dates and numbers as text and reads numbers back, under settings held in globals that the
 * whole program shares. value_to_text chooses the conversion by the type that the Value holds.
 * Numbers are formatted and parsed with the point "." throughout; number_to_text puts the point in
 * force in afterwards, and typed_number takes it out beforehand. A changed setting affects every
 * later conversion.
 */
#include "platform/values/values.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/values/text.h"

namespace values {
namespace {

DateOrder g_order = DateOrder::american;

std::string two(int n) {
  char buf[8];
  // The remainder keeps the text within buf: 123 gives "23".
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

std::string four(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", n % 10000);
  return buf;
}

}  // namespace

void set_date_order(DateOrder order) { g_order = order; }
DateOrder date_order() { return g_order; }

void set_date_format(const std::string& name) {
  const std::string n = upper(alltrim(name));
  if (n == "BRITISH") set_date_order(DateOrder::british);
  if (n == "AMERICAN") set_date_order(DateOrder::american);
}

std::string date_to_text(const Date& date) {
  // Ten characters, as wide as a filled date, so columns stay aligned.
  if (date.empty()) return "  /  /    ";
  const std::string d = two(date.day), m = two(date.month);
  const std::string first = g_order == DateOrder::british ? d : m;
  const std::string second = g_order == DateOrder::british ? m : d;
  return first + "/" + second + "/" + four(date.year);
}

std::string datetime_to_text(const DateTime& value) {
  if (value.empty()) return "  /  /       :  :  ";
  return date_to_text(value.date) + " " + two(value.hour) + ":" + two(value.minute) + ":" + two(value.second);
}

namespace {
// Unset until set_decimal_point fills both together; while unset, the C locale is asked at each
// call.
std::optional<char> g_point, g_separator;
}  // namespace

char decimal_point() {
  if (g_point) return *g_point;
  const char* point = std::localeconv()->decimal_point;
  return point && *point ? *point : '.';
}

char thousands_separator() {
  if (g_separator) return *g_separator;
  const char* separator = std::localeconv()->thousands_sep;
  // A locale without a separator has an empty string here, so the result is '\0' and callers must
  // expect it.
  return separator ? *separator : '\0';
}

void set_decimal_point(char point, char separator) {
  g_point = point;
  g_separator = separator;
}

std::string number_to_plain_text(double number, int width, int decimals) {
  // A negative width would become a huge size in the cast, so it counts as 0.
  const auto stars = std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
  if (!std::isfinite(number)) return stars;
  // The upper limit also bounds the output: a sign, 309 digits, a point and 30 decimals fit into
  // buf.
  decimals = std::clamp(decimals, 0, 30);
  // The platform rounds half away from zero ("2.5" with no decimals is "3"), and a number
  // that prints as a half, such as 2.675, counts as one.
  const double scale = std::pow(10.0, decimals);
  // 1.005 with two decimals scales to just under 100.5; the factor of four epsilons lifts it past
  // the half, so it rounds to 101 and prints as 1.01. From 9e15 on a double has no fraction left
  // to round, and an infinite product is skipped here too.
  if (const double scaled = number * scale; std::fabs(scaled) < 9e15)
    number = std::round(scaled * (1 + 4 * std::numeric_limits<double>::epsilon())) / scale;
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return stars;
  std::string text(buf, r.ptr);
  // Must come before the subtraction below, which would wrap around for a longer text. A negative
  // width ends here as well, with an empty result.
  if (static_cast<int>(text.size()) > width) return stars;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string number_to_text(double number, int width, int decimals) {
  std::string text = number_to_plain_text(number, width, decimals);
  // One character replaces another, so the alignment holds; asterisks contain no point and stay as
  // they are.
  if (const char point = decimal_point(); point != '.') std::replace(text.begin(), text.end(), '.', point);
  return text;
}

double leading_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // std::from_chars does not accept a leading "+", so it is dropped. In "+-5" it stays, which
  // makes the text fail instead of reading as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text after the number is ignored, so "12abc" gives 12; a number out of the range of double
  // gives 0.
  return error == std::errc() && end != text.data() ? value : 0;
}

double typed_number(std::string_view text) {
  std::string plain(text);
  // A typed "." is left alone, so both forms of the point are read.
  if (const char point = decimal_point(); point != '.') std::replace(plain.begin(), plain.end(), point, '.');
  return leading_number(plain);
}

std::string shortest_text(double number, int digits) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, number, std::chars_format::general, digits);
  // A result that does not fit into the 64 bytes becomes an empty text.
  return error == std::errc() ? std::string(text, end) : std::string();
}

bool plain_text_number(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must reach the end of the text, so "12abc" is refused. std::from_chars also reads
  // "inf" and "nan", which the last test turns down. out is left unchanged on failure.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string value_to_text(const Value& value) {
  // One overload for each type in Value; a type added there that matches none of them stops the
  // build at std::visit.
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Date& d) const { return date_to_text(d); }
    std::string operator()(const DateTime& t) const { return datetime_to_text(t); }
    std::string operator()(double n) const { return number_to_text(n); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace values
