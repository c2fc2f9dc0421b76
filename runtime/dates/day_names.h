// The names of a date's weekday and month in Spanish, Portuguese, Italian or English,
// padded with blanks to 9 characters; 9 blanks for the empty date.
//
// The language code is taken in lower case (qvfcdow also drops blanks around it) and
// chooses Spanish when it begins with "spa", Portuguese with "por", Italian with "ita",
// English otherwise.
#pragma once

#include <string>

#include "platform/values/values.h"

std::string qvfcdow(const values::Date& date, const std::string& language);
std::string qvfcmnth(const values::Date& date, const std::string& language);
