/*
 * Maps a type name or type code to its empty value; numbers are doubles, hence 0.0 even for "INT".
 */
#include "runtime/qvform/core/empty_values.h"

#include "platform/values/text.h"

values::Value NullFromQvType(const std::string& type_name, int length) {
  const std::string name = values::upper(type_name);
  if (values::prefix_equals(name, "DTIME")) return values::DateTime{};
  if (values::prefix_equals(name, "DATE")) return values::Date{};
  if (values::prefix_equals(name, "INT")) return 0.0;
  // A negative length would become a huge unsigned size, so it counts as 0 and gives an empty
  // text.
  if (values::prefix_equals(name, "CHAR")) return std::string(length > 0 ? length : 0, ' ');
  return 0.0;
}

values::Value NullFromTypeCode(const std::string& type_code) {
  if (type_code == "C") return std::string();
  if (type_code == "D") return values::Date{};
  if (type_code == "T") return values::DateTime{};
  return 0.0;
}
