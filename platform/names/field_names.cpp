/*
 * Looks up the value of a table field from a reference with or without an alias. The alias picks
 * the table, or the current one is used, and a failed lookup gives nothing.
 */
#include "platform/names/field_names.h"

#include <string>

#include "platform/tables/tables.h"
#include "platform/values/text.h"

namespace names {

std::optional<Value> field_value(std::string_view name) {
  std::string alias;
  std::string field(name);
  if (const auto arrow = name.find("->"); arrow != std::string_view::npos) {
    alias = name.substr(0, arrow);
    field = name.substr(arrow + 2);
  } else if (const auto dot = name.find('.'); dot != std::string_view::npos) {
    alias = name.substr(0, dot);
    field = name.substr(dot + 1);
  }
  // After the first separator is split off, "a.b.c" leaves "b.c", which is refused here.
  if (field.find('.') != std::string::npos) return std::nullopt;
  const tables::Table* table = alias.empty() ? tables::current() : tables::find(alias);
  if (!table || !table->has_field(field)) return std::nullopt;
  return std::visit([](const auto& v) -> Value { return v; }, table->value(field));
}

}  // namespace names
