// Index tags: a named order of a table's records by a key built from each record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tables {

// One part of a key, taken from one field of the record and given a fixed width:
//   text fields:   the text, padded with blanks or cut to width;
//   number fields: the number right-aligned in width with the field's decimals
//                  (asterisks when it does not fit), as the number's text form;
//   date fields:   "yyyymmdd" (blanks for the empty date); date-times "yyyymmddhhmmss";
//   logical:       "T" or "F".
// width 0 takes the field's own width (11 for integers, 14 for date-times). With natural
// set, a number part orders by value instead (negative numbers first) and takes 8 bytes.
// Memo fields cannot be part of a key.
struct KeyPart {
  std::string field;
  std::size_t width = 0;
  bool natural = false;

  friend bool operator==(const KeyPart&, const KeyPart&) = default;
};

// A tag: its name (compared without regard to case) and its key, the parts one after the
// other. Keys compare byte by byte in Windows-1252; records of equal keys in record order.
// The menu table's tag "gr_name", for one, is
//   {"gr_name", {{"qv_gr_name", 50}, {"qv_gr_type", 2}, {"qv_gr_mmbr", 50}}}.
struct TagDef {
  std::string name;
  std::vector<KeyPart> key;

  friend bool operator==(const TagDef&, const TagDef&) = default;
};

}  // namespace tables
