// Field references of the local tables for the expression evaluator.
#pragma once

#include <optional>
#include <string_view>

#include "platform/names/value.h"

namespace names {

// "field" names a field of the table in the selected work area; "alias.field" and
// "alias->field" one of the table open under alias. Nothing when there is no such table
// or field.
std::optional<Value> field_value(std::string_view name);

}  // namespace names
