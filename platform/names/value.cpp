/*
 * Tells the type, emptiness and text form of a value by testing which alternative the variant
 * holds.
 */
#include "platform/names/value.h"

#include "platform/values/text.h"

namespace names {

const char* type_letter(const Value& value) {
  // Indexed by the variant's position, so the letters must stay in the order of Value's
  // alternatives: a double has index 2 and gives "N".
  static const char* const letters[] = {"X", "L", "N", "C", "D", "T"};
  return letters[value.index()];
}

bool is_empty(const Value& value) {
  if (const auto* b = std::get_if<bool>(&value)) return !*b;
  if (const auto* n = std::get_if<double>(&value)) return *n == 0;
  if (const auto* t = std::get_if<std::string>(&value)) return values::blank(*t);
  if (const auto* d = std::get_if<values::Date>(&value)) return d->empty();
  if (const auto* dt = std::get_if<values::DateTime>(&value)) return dt->empty();
  // Only the null value gets this far.
  return false;
}

std::string to_text(const Value& value) {
  if (std::holds_alternative<Null>(value)) return ".NULL.";
  if (const auto* b = std::get_if<bool>(&value)) return *b ? ".T." : ".F.";
  if (const auto* n = std::get_if<double>(&value)) return values::value_to_text(*n);
  if (const auto* t = std::get_if<std::string>(&value)) return *t;
  if (const auto* d = std::get_if<values::Date>(&value)) return values::value_to_text(*d);
  // The date-time is the one alternative left.
  return values::value_to_text(std::get<values::DateTime>(value));
}

}  // namespace names
