// The last day of a month, and dates shifted by whole months or years with the day held
// inside the target month. An empty date comes back unchanged. A result before year 1 or
// after year 9999 is a run-time error naming the operation.
#pragma once

#include "platform/values/values.h"

// The last day of the date's month.
values::Date qvfeom(const values::Date& date);
// The date months later (earlier when negative); a day past the target month's end
// becomes its last day (31 January plus one month is the last day of February).
values::Date qvfaddmt(const values::Date& date, int months);
// The date years later (earlier when negative); 29 February becomes 28 February in a
// year that is not a leap year.
values::Date qvfaddyr(const values::Date& date, int years);
