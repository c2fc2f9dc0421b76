// The forms in which bound parameters hold their values, and the conversion of a writer's
// value into the form of a parameter's binding.
#pragma once

#include "platform/qvdata/cell.h"
#include "platform/qvdata/session.h"

namespace qvdata {

// ODBC's SQL type for a parameter of the C form whose binding names none.
short default_sql_type(CType type);

// The value as the parameter's binding holds it. False with why when it cannot take it: a
// number out of range, a text that is no number, date or date-time, a text longer than
// the binding allows, or a wide text that is not well-formed UTF-8.
bool convert_for(const Parameter& p, const Cell& value, Cell& out, ConversionError& why);

}  // namespace qvdata
