// Text helpers with the desktop runtime's semantics.
#pragma once

#include <string>
#include <string_view>

namespace values {

std::string rtrim(std::string_view text);              // trailing blanks removed
std::string ltrim(std::string_view text);              // leading blanks removed
std::string alltrim(std::string_view text);            // both
std::string upper(std::string_view text);              // ASCII letters in upper case
std::string lower(std::string_view text);              // ASCII letters in lower case
bool iequals(std::string_view a, std::string_view b);  // equal regardless of ASCII case
bool istarts_with(std::string_view text, std::string_view prefix);
// True iff text holds nothing but blanks (or nothing at all).
bool blank(std::string_view text);
// The runtime's default comparison: left equals right as far as right reaches, so a
// left that begins with right matches and an empty right matches everything.
bool prefix_equals(std::string_view left, std::string_view right);
// The text padded with blanks, or cut, to exactly width characters (bytes).
std::string pad_right(std::string_view text, std::size_t width);
std::string pad_left(std::string_view text, std::size_t width);

}  // namespace values
