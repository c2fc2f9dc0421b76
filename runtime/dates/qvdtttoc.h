// The text a date-time text box shows for a date or a date-time.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/values/values.h"

// The hour as the clock shows it and its marker: on the 12-hour clock 0 reads 12 "AM",
// 1 to 11 keep their value with "AM", 12 reads 12 "PM" and 13 to 23 lose 12 with "PM";
// on the 24-hour clock the hour stays and the marker is empty.
std::pair<int, std::string> DT_HOUR(int hour, bool twelve_hour_clock);

// A whole number from 0 to 99 as exactly two digits.
std::string QVStr2(int number);

// The date part of qvdtttoc: the date in the order given (nothing: the global date order
// for lengths 8 and 10; 0 or 1 year, month, day; 2 month, day, year; 3 day, month, year),
// a two-digit year for length 8 and a four-digit one otherwise, fields joined by
// separator. Empty for length 0, for any other order, and without an order for lengths
// other than 8 and 10.
std::string QvDateCalc(const values::Date& date, int date_length, std::optional<int> order,
                       const std::string& separator);

// The text of value: the date part (QvDateCalc), a blank and the time part, the time
// digits by time length (2 HH, 5 HH:MM, 8 HH:MM:SS, any other none) followed at once by
// the marker of the clock (clock_format 1 the 12-hour clock, any other number the
// 24-hour clock, not given the global clock: the 12-hour clock when the
// shared run setting qv_hours is 12). Lengths not given take 10 and 8, and so do
// two lengths of 0. Without a date part the result is the time part alone. A date counts
// as midnight; an empty value, or one that is neither a date nor a date-time, gives "".
std::string qvdtttoc(const values::Value& value, std::optional<int> date_length = 10,
                     std::optional<int> time_length = 8, std::optional<int> clock_format = std::nullopt,
                     std::optional<int> order = std::nullopt, std::optional<std::string> separator = "/");
