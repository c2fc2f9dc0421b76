/*
 * Converts values between text, numbers, calendar dates and the UTF-8 and UTF-16 encodings. The
 * kind of a Cell decides which of its members a reader looks at; the readers do not test the null
 * flag, so callers must do that first. Whole numbers are read through the double reader unless the
 * cell already holds an integer. The date parsers share one fixed-position reader and write their
 * result only on success. Of the UTF-8 helpers, the converter to UTF-16 is strict, while the
 * counting functions tolerate malformed bytes. No state is kept between calls.
 */
#include "platform/qvdata/cell.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/values/text.h"
#include "platform/values/values.h"

namespace qvdata {
namespace {

// The width is a minimum: 7 at width 2 gives "07", while 123 at width 2 stays "123".
std::string digits(long long n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, n);
  return buf;
}

std::string date_text(const DateValue& d) {
  return digits(d.year, 4) + "-" + digits(d.month, 2) + "-" + digits(d.day, 2);
}

std::string timestamp_text(const TimestampValue& t) {
  std::string text =
      date_text(t.date) + " " + digits(t.hour, 2) + ":" + digits(t.minute, 2) + ":" + digits(t.second, 2);
  if (t.fraction != 0) {
    // The fraction counts nanoseconds, so it is padded to nine digits before trailing zeros go:
    // 500000000 becomes ".5" and 1000 becomes ".000001". The test for nonzero above guarantees a
    // digit at which the stripping stops.
    std::string f = digits(static_cast<long long>(t.fraction), 9);
    while (f.back() == '0') f.pop_back();
    text += "." + f;
  }
  return text;
}

// Without a format, to_chars writes the shortest text that reads back as the same double, whatever
// the locale: 0.1 gives "0.1". Very large values can come out with an exponent, such as "1e+100".
// The shortest form fits easily in 64 bytes.
std::string real_text(double n) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

// The number a text holds, blanks around it allowed; nothing else.
bool text_number(std::string_view text, double& out) { return values::plain_text_number(values::alltrim(text), out); }

// Exactly n digits at text[at].
bool number_at(std::string_view text, std::size_t at, std::size_t n, int& out) {
  // The bounds test lets callers probe any position without checking the size. When a later
  // character is no digit, out already holds a partial number, so callers must discard it on
  // false.
  if (at + n > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// Looks at the first ten characters and leaves what follows to the caller. The size test has to
// come before the direct reads of text[4] and text[7]. On false, out may be partly filled.
bool date_at_start(std::string_view text, DateValue& out) {
  return number_at(text, 0, 4, out.year) && text.size() >= 10 && text[4] == '-' && number_at(text, 5, 2, out.month) &&
         text[7] == '-' && number_at(text, 8, 2, out.day) && valid_date(out);
}

ConversionError not_a_number() { return {"22018", "The value is not a number."}; }

}  // namespace

Cell Cell::of_integer(long long n) {
  Cell c;
  c.null = false;
  c.kind = CellKind::integer;
  c.integer = n;
  c.length = sizeof(long long);
  return c;
}

Cell Cell::of_real(double n) {
  Cell c;
  c.null = false;
  c.kind = CellKind::real;
  c.real = n;
  c.length = sizeof(double);
  return c;
}

Cell Cell::of_text(std::string s, CellKind kind) {
  Cell c;
  c.null = false;
  c.kind = kind;
  // The length must be taken before the move, which leaves s with unspecified contents.
  c.length = static_cast<long long>(s.size());
  c.text = std::move(s);
  return c;
}

std::string cell_text(const Cell& cell) {
  switch (cell.kind) {
    case CellKind::integer: return std::to_string(cell.integer);
    case CellKind::real: return real_text(cell.real);
    case CellKind::date: return date_text(cell.timestamp.date);
    case CellKind::timestamp: return timestamp_text(cell.timestamp);
    case CellKind::text:
    case CellKind::bytes:
    case CellKind::file: return cell.text;
  }
  return cell.text;
}

// Only text is parsed. A bytes or file cell is refused even if its content looks like digits, and
// out is then left alone.
bool cell_real(const Cell& cell, double& out, ConversionError& why) {
  switch (cell.kind) {
    case CellKind::integer: out = static_cast<double>(cell.integer); return true;
    case CellKind::real: out = cell.real; return true;
    case CellKind::text:
      if (text_number(cell.text, out)) return true;
      why = not_a_number();
      return false;
    default: why = {"07006", "A date, date-time or binary value cannot be read as a number."}; return false;
  }
}

bool cell_integer(const Cell& cell, long long min, long long max, long long& out, ConversionError& why) {
  // An integer cell skips the detour through double, which would round values beyond 2^53.
  if (cell.kind == CellKind::integer) {
    out = cell.integer;
  } else {
    double d = 0;
    if (!cell_real(cell, d, why)) return false;
    // The fraction goes before the range test, so with a range of 0 to 255 both 255.9 and -0.5 are
    // accepted, as 255 and 0.
    d = std::trunc(d);
    if (d < static_cast<double>(min) || d > static_cast<double>(max)) {
      why = {"22003", "The number is out of range for the type that receives it."};
      return false;
    }
    out = static_cast<long long>(d);
  }
  // Integer cells have not been compared with the range until this point.
  if (out < min || out > max) {
    why = {"22003", "The number is out of range for the type that receives it."};
    return false;
  }
  return true;
}

// The month is checked before it indexes the table of days. February gets its extra day in 2000
// and 2024 but not in 1900, which is divisible by 100 and not by 400.
bool valid_date(const DateValue& d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

bool parse_date(std::string_view text, DateValue& out) {
  DateValue d;
  // A successful date_at_start guarantees ten characters, so substr(10) cannot throw; the order of
  // the two tests matters.
  if (!date_at_start(text, d) || !values::blank(text.substr(10))) return false;
  out = d;
  return true;
}

bool parse_timestamp(std::string_view text, TimestampValue& out) {
  TimestampValue t;
  if (!date_at_start(text, t.date)) return false;
  std::string_view rest = text.substr(10);
  if (!values::blank(rest)) {
    // The time must follow one single space and have two digits in each part, nine characters in
    // all. " 9:05:00" is refused.
    if (!(rest.size() >= 9 && rest[0] == ' ' && number_at(rest, 1, 2, t.hour) && rest[3] == ':' &&
          number_at(rest, 4, 2, t.minute) && rest[6] == ':' && number_at(rest, 7, 2, t.second)))
      return false;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    rest = rest.substr(9);
    if (!rest.empty() && rest[0] == '.') {
      std::size_t i = 1;
      // The first digit after the point is worth 100000000 nanoseconds and each further one a
      // tenth of that: ".25" gives 200000000 + 50000000.
      unsigned long scale = 100000000;
      while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
        t.fraction += static_cast<unsigned long>(rest[i] - '0') * scale;
        scale /= 10;
        ++i;
      }
      // The index also counts the point, so 1 means no digit followed it and more than 10 means
      // over nine digits, finer than a nanosecond.
      if (i == 1 || i > 10) return false;
      rest = rest.substr(i);
    }
    if (!values::blank(rest)) return false;
  }
  out = t;
  return true;
}

// Decodes one sequence at a time: the lead byte gives the length, and each following byte adds six
// bits. On failure out keeps the characters converted so far, so it must not be used.
bool utf8_to_utf16(std::string_view text, std::u16string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = 0;
    std::size_t n = 0;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else
      return false;
    if (i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by sequence length, this is the smallest code point that needs that many bytes. It
    // refuses overlong forms: C0 80 decodes to 0, below the 0x80 required of two bytes.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // Code points above the 16-bit range become a surrogate pair. U+1F600 leaves 0xF600, whose
    // upper bits give D83D and whose lower ten bits give DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return true;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate counts only with a low one right behind it; the pair is joined and the
    // extra increment skips its second half.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::size_t utf8_prefix(std::string_view text, std::size_t max_bytes) {
  if (max_bytes >= text.size()) return text.size();
  // text[n] is the first byte left out, and it exists because max_bytes is below the size here.
  // For C3 A9 with a limit of 1, that byte is a continuation, so the result is 0.
  std::size_t n = max_bytes;
  // Step back over continuation bytes to the start of the sequence that would be cut.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

namespace {
bool continues(std::string_view text, std::size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}
}  // namespace

// Returns a byte offset: for "a" followed by C3 A9, n = 2 gives 3. A lead byte takes only the
// continuation bytes that are really there, so a truncated sequence counts as one character and
// the offset never passes the end.
std::size_t utf8_character_prefix(std::string_view text, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < n && at < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    for (int k = 0; k < follow && continues(text, at); ++k) ++at;
  }
  return at;
}

std::size_t utf8_characters(std::string_view text) {
  std::size_t count = 0;
  // The prefix of one character is at least one byte long while text remains, so the loop always
  // advances.
  for (std::size_t at = 0; at < text.size(); at += utf8_character_prefix(text.substr(at), 1)) ++count;
  return count;
}

}  // namespace qvdata
