/*
 * Trims, compares, pads and changes the case of texts byte by byte. Only the space counts as a
 * blank, and only ASCII letters change case, whatever the locale, so the bytes of multi-byte UTF-8
 * characters pass through case changes untouched.
 */
#include "platform/values/text.h"

#include <algorithm>

namespace values {
namespace {

char up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char down(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string rtrim(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string ltrim(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  // A text of blanks only has no first character to keep, and substr(npos) would throw
  // std::out_of_range.
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin));
}

std::string alltrim(std::string_view text) { return ltrim(rtrim(text)); }

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), up);
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), down);
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads b for the whole length of a.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return up(x) == up(y); });
}

bool istarts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Not symmetric: "abc" against "ab" is true, "ab" against "abc" is false.
bool prefix_equals(std::string_view left, std::string_view right) { return left.substr(0, right.size()) == right; }

std::string pad_right(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string pad_left(std::string_view text, std::size_t width) {
  // A text that is too long keeps its beginning: "12345" at width 3 is "123". The test also keeps
  // the subtraction below from wrapping around.
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace values
