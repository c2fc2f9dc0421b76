// The empty value of a type, by the generator's type name or by the runtime's type code.
#pragma once

#include <string>

#include "platform/values/values.h"

// By a type name of the generator, in any case and as a prefix: "DTIME..." the empty
// date-time, "DATE..." the empty date (so "DATETIME" too), "INT..." 0, "CHAR..." a text of
// length blanks; any other name 0 ("VARCHAR" among them).
values::Value NullFromQvType(const std::string& type_name, int length);

// By a one-letter type code: "C" the empty text, "D" the empty date, "T" the empty
// date-time, anything else 0.
values::Value NullFromTypeCode(const std::string& type_code);
