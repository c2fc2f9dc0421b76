/*
 * Builds Field descriptions, fixing the width where the type decides it: 1 byte for a logical, 8
 * for a yyyymmdd date and 10 for a memo.
 */
#include "platform/tables/field.h"

namespace tables {

Field text_field(std::string name, int width) { return {std::move(name), FieldType::text, width, 0}; }
Field number_field(std::string name, int width, int decimals) {
  return {std::move(name), FieldType::number, width, decimals};
}
Field logical_field(std::string name) { return {std::move(name), FieldType::logical, 1, 0}; }
Field date_field(std::string name) { return {std::move(name), FieldType::date, 8, 0}; }
Field memo_field(std::string name) { return {std::move(name), FieldType::memo, 10, 0}; }

}  // namespace tables
