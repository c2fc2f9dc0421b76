// The values a scalar member of a data object holds, and their text forms in documents.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/values/values.h"

namespace fiscal {

// A scalar member is text, number, date, date-time or logical, after what it holds.
using Scalar = std::variant<std::string, double, values::Date, values::DateTime, bool>;

// Text of nothing but blanks, 0, the empty date or date-time, false.
bool scalar_empty(const Scalar& value);

// Plain decimal notation with "." whatever the locale, from the value taken to 15
// significant digits, without an exponent, trailing zeros or ".0": 12.5, 0.3, -7, 0.0001.
std::string number_text(double value);
// The leading decimal number of the text after leading blanks ("12.50abc" gives 12.5);
// 0 when the text does not begin with one.
double number_from_text(std::string_view text);

// The value as a document carries it: a text as it is, a number by number_text, a date or
// date-time in the schema's forms (the empty one as empty text), a logical as "true" or
// "false".
std::string scalar_text(const Scalar& value);

// xs:date "2026-12-26" and xs:dateTime "2026-12-26T14:05:09".
std::string date_text(const values::Date& date);
std::string datetime_text(const values::DateTime& value);
// A date in year, month, day order, the parts separated by "-" or "/" (four-digit year);
// nothing when the text is no such date.
std::optional<values::Date> date_from_text(std::string_view text);
// The date followed by "T" or a blank and the time: hours, minutes, optional seconds (and
// a fraction or zone after them, which are ignored). A date alone is midnight.
std::optional<values::DateTime> datetime_from_text(std::string_view text);

}  // namespace fiscal
