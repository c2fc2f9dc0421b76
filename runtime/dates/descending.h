// Keys whose ascending order is the descending order of the values they stand for, for an
// ascending index or sort that runs from the largest value down.
#pragma once

#include <string>

#include "platform/values/values.h"

// The text with each character of Windows-1252 code c replaced by the character of code
// 254 - c (code 255 by code 0, tying with 254); same length in characters. Keys compare
// as Windows-1252 bytes, as a table's index compares them.
std::string qvdesc(const std::string& text);

// A date: the days from it to 9999-01-01, right-aligned in 8 characters, and ".000000".
// A date-time: the days with their fraction to 9999-01-01 00:00:00, rounded to 6 decimals,
// right-aligned in 15. A date and the date-time at its midnight share a key. An empty
// date or date-time takes the key of 0001-01-01, after every date; one after 9999-01-01
// takes the key of 9999-01-01. Any other value comes back unchanged.
values::Value qvddesc(const values::Value& value);
