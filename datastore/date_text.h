// Dates and date-times as they cross the data-access library: fixed-form texts,
// "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss". The empty values and the minimum date (1 January
// of the year 100) stand in the database as "0001-01-01".
#pragma once

#include <string>

#include "platform/values/values.h"

// The date that a text of the library holds (NUL counted as a blank): empty for a blank
// text or a year below 100; a month or day that reads 0 is the first. A text that names no
// calendar date reads as empty.
values::Date qv_str_to_date(const std::string& text);
// The date-time that a text holds: empty for a blank text; for a year below 100 the empty
// date-time at 00:00:00 and the minimum date at any other time; a month or day that reads
// 0 is the first. A text that names no calendar date or time of day reads as empty.
values::DateTime qv_str_to_datetime(const std::string& text);
// "yyyy-mm-dd", every part zero-padded to its width.
std::string qv_date_to_Str(const values::Date& date);
// "yyyy-mm-dd hh:mm:ss", every part zero-padded to its width.
std::string qv_datetime_to_Str(const values::DateTime& value);
// True iff the date (of a date-time) is the minimum date.
bool qv_is_mindate(const values::Date& date);
bool qv_is_mindate(const values::DateTime& value);
// True iff the date-time is the minimum date at 00:00:00.
bool qv_is_mindatetime(const values::DateTime& value);
// The number right-aligned in width characters, its leading blanks turned into zeros.
std::string qv_str_fill(double number, int width);
// The text up to, not including, its first NUL character.
std::string qv_lvchar_to_char(const std::string& text);

// The minimum date: 1 January of the year 100.
inline constexpr values::Date kMinDate{100, 1, 1};
