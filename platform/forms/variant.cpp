/*
 * Converts a Variant by testing its alternatives in turn; what is left after the tests is the
 * empty value.
 */
#include "platform/forms/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/values/values.h"

namespace forms {

bool to_bool(const Variant& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const double* d = std::get_if<double>(&value)) return *d != 0;
  // Only emptiness counts, so the texts "0" and ".F." are both true.
  if (const std::string* s = std::get_if<std::string>(&value)) return !s->empty();
  return true;
}

double to_number(const Variant& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const double* d = std::get_if<double>(&value)) return *d;
  if (const std::string* s = std::get_if<std::string>(&value)) return values::leading_number(*s);
  // Nothing is 0 here although to_bool takes it as true.
  return 0;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int to_int(const Variant& value) { return static_cast<int>(std::lround(to_number(value))); }

std::string to_text(const Variant& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? ".T." : ".F.";
  if (const double* d = std::get_if<double>(&value)) {
    return values::shortest_text(*d, 15);
  }
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return "";
}

}  // namespace forms
