// The values that variables hold and expressions give: the null value, a logical, a number,
// a text, a date or a date-time.
#pragma once

#include <string>
#include <variant>

#include "platform/values/values.h"

namespace names {

// The null value (.NULL.).
struct Null {
  friend bool operator==(Null, Null) { return true; }
};

using Value = std::variant<Null, bool, double, std::string, values::Date, values::DateTime>;

// The platform's one-letter type of the value: "X" null, "L", "N", "C", "D" or "T".
const char* type_letter(const Value& value);

// True iff the value is the empty value of its type: .F., 0, a text of blanks only, the
// empty date or date-time. The null value is not empty.
bool is_empty(const Value& value);

// The value as text the way the message routines show it (values::value_to_text); .T. and
// .F. for logicals, .NULL. for the null value.
std::string to_text(const Value& value);

}  // namespace names
