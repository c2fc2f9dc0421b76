// The values that properties, method arguments and results hold: nothing (an empty
// answer), a logical value, a number or a text.
#pragma once

#include <string>
#include <variant>

namespace forms {

using Variant = std::variant<std::monostate, bool, double, std::string>;

// An empty answer counts as success: true for nothing, the logical value itself, a
// number other than 0. A text is true when it is not empty.
bool to_bool(const Variant& value);
// The number, 0 for nothing, 1 or 0 for a logical value; a text is read as a number (0
// when it holds none).
double to_number(const Variant& value);
int to_int(const Variant& value);
// The text; a number in its shortest form ("5", "2.5"), ".T." / ".F." for logical values.
std::string to_text(const Variant& value);

}  // namespace forms
