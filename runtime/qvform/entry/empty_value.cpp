/*
 * Evaluates the name and maps the type of the result to a blank of that type; a run-time error
 * during evaluation counts as text.
 */
#include "runtime/qvform/entry/empty_value.h"

#include "platform/desktop/errors.h"
#include "platform/names/expression.h"

names::Value IEmptyValue(std::string_view name) {
  names::Value value;
  try {
    value = names::evaluate(name);
  } catch (const desktop::RuntimeError&) {
    return std::string();
  }
  if (std::holds_alternative<double>(value)) return 0.0;
  if (std::holds_alternative<values::Date>(value)) return values::Date{};
  return std::string();
}
