// One value as the library holds it between the driver and the caller: a fetched column
// or a bound parameter, with the conversions that the value readers and writers make.
#pragma once

#include <string>
#include <string_view>

namespace qvdata {

struct DateValue {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const DateValue&, const DateValue&) = default;
};

struct TimestampValue {
  DateValue date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  unsigned long fraction = 0;  // nanoseconds
  friend bool operator==(const TimestampValue&, const TimestampValue&) = default;
};

enum class CellKind { integer, real, date, timestamp, text, bytes, file };

struct Cell {
  bool null = true;
  CellKind kind = CellKind::text;
  long long integer = 0;
  double real = 0;
  TimestampValue timestamp;  // a date uses its date part
  std::string text;          // text (UTF-8), bytes, or the path of the file that holds them
  long long length = -1;     // the value's full length in bytes (text may hold less); -1 when null

  static Cell of_integer(long long n);
  static Cell of_real(double n);
  static Cell of_text(std::string s, CellKind kind = CellKind::text);
};

// Why a conversion failed: an ODBC state and a message.
struct ConversionError {
  std::string state;
  std::string message;
};

// The value as text: numbers in decimal, a date "yyyy-mm-dd", a date-time
// "yyyy-mm-dd hh:mm:ss" with its fraction when it has one, texts and bytes unchanged.
// REQUIRES: !cell.null
std::string cell_text(const Cell& cell);

// The value as a whole number within [min, max]; a fraction is dropped. False with why
// when the value is no number or lies outside the range.
bool cell_integer(const Cell& cell, long long min, long long max, long long& out, ConversionError& why);
// The value as a double. False with why when it is no number.
bool cell_real(const Cell& cell, double& out, ConversionError& why);

// "yyyy-mm-dd" (blanks after it allowed) into a valid calendar date.
bool parse_date(std::string_view text, DateValue& out);
// "yyyy-mm-dd hh:mm:ss" with an optional fraction, or a date alone (at 00:00:00).
bool parse_timestamp(std::string_view text, TimestampValue& out);
bool valid_date(const DateValue& d);

// UTF-8 to UTF-16; false when text is not well-formed UTF-8.
bool utf8_to_utf16(std::string_view text, std::u16string& out);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
// The longest prefix of text, at most max_bytes long, that does not split a UTF-8 sequence.
std::size_t utf8_prefix(std::string_view text, std::size_t max_bytes);
// The characters of a UTF-8 text (a byte that is no sequence of its own counts as one).
std::size_t utf8_characters(std::string_view text);
// The bytes of the first n characters of a UTF-8 text (all of it when it has fewer).
std::size_t utf8_character_prefix(std::string_view text, std::size_t n);

}  // namespace qvdata
