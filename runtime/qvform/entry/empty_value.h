// The empty value of what a name designates, for the empty first item of a list filled
// from a table.
#pragma once

#include <string_view>

#include "platform/names/value.h"

// The name of a field or variable (as the expression evaluator resolves names: a field of
// the selected work area, "alias.field", "m.variable"): 0 for a number, the empty date for
// a date, the empty text for every other type (date-times and logicals included) and for
// a name that designates nothing.
names::Value IEmptyValue(std::string_view name);
