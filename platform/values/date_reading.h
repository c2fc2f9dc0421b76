// Dates and date-times read back from their texts under the date order in force, as the
// runtime reads what a user typed into a date or date-time field.
#pragma once

#include <string_view>

#include "platform/values/values.h"

namespace values {

// Two-digit years (and one-digit ones) read as 2000 to 2049 for 00 to 49 and as 1950 to
// 1999 for 50 to 99; a year written with three or four digits is that year.
int expand_year(int year, int digits);

// The date of a text "day/month/year" (british) or "month/day/year" (american); "-" and
// "." also separate. Blanks around the fields are ignored. The empty date for a text of
// blanks and separators only, and for anything that is not a real day (31/02/2023).
Date text_to_date(std::string_view text);

// A date text as text_to_date reads it, then blanks and an optional time
// "hh[:mm[:ss]]" with an optional "AM" or "PM" after it (any case, blanks allowed
// before it). On the 12-hour clock 12:30AM is 00:30 and 12:30PM is 12:30; hours 1 to 12
// only. A time field left blank counts as 0, no time at all as midnight. The empty
// date-time when the date is empty or anything does not read.
DateTime text_to_datetime(std::string_view text);

}  // namespace values
