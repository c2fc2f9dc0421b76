// The forms of the names that the model gives its tables, columns and indexes. Every name
// that goes into a statement is one of these, so no statement text is ever more than the
// step meant it to be.
#pragma once

#include <string_view>

namespace schema {

// Returns true iff name is a table name: 2 to 8 capital letters and digits, a letter first.
bool is_table_name(std::string_view name);
// Returns true iff name is a column name: 1 to 10 letters, digits and underscores, a letter
// first.
bool is_column_name(std::string_view name);
// Returns true iff name is an index name: 2 to 8 capital letters and digits, a letter first.
bool is_index_name(std::string_view name);

}  // namespace schema
