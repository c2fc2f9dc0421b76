// The fields of a local table and the values they hold.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/values/values.h"

namespace tables {

// The field types, by the letter that a DBF file stores for each.
enum class FieldType : char {
  text = 'C',      // characters, padded with blanks to the width
  number = 'N',    // a number written as digits, right-aligned in the width, with decimals
  floating = 'F',  // the same, as other programs write floating-point numbers
  integer = 'I',   // a 32-bit whole number (written by other programs)
  logical = 'L',   // T or F
  date = 'D',      // yyyymmdd
  datetime = 'T',  // a date and time of day (written by other programs)
  memo = 'M',      // a text of any length, kept in the table's memo file
};

// One field of a table. Names are up to 10 letters, digits and underscores, beginning with
// a letter; tables store them in upper case and look them up without regard to case.
struct Field {
  std::string name;
  FieldType type = FieldType::text;
  int width = 0;  // bytes of the field in each record
  int decimals = 0;

  friend bool operator==(const Field&, const Field&) = default;
};

Field text_field(std::string name, int width);
Field number_field(std::string name, int width, int decimals = 0);
Field logical_field(std::string name);
Field date_field(std::string name);
Field memo_field(std::string name);

// A field's value: a text (in UTF-8) for text and memo fields, a number for number,
// floating and integer fields, a logical, a date or a date-time.
using Value = std::variant<std::string, double, bool, values::Date, values::DateTime>;

// Values for some fields of one record, by field name.
using Values = std::vector<std::pair<std::string, Value>>;

}  // namespace tables
