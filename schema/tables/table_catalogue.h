// The model's tables: each with its number, its name, its columns in creation order with
// their types and nullability, and its primary key, whose columns are the table's first
// columns, in key order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schema/tables/column_type.h"

namespace schema {

struct Column {
  std::string name;
  ColumnType type;
  bool key = false;       // a column of the primary key
  bool not_null = false;  // true for every key column and for a few others
};

struct Table {
  int number = 0;
  std::string name;
  std::vector<Column> columns;
  std::size_t key_size = 0;  // the first key_size columns make the primary key
};

// Reads a table catalogue (the form that tables.txt describes in its header). Every name
// must be a plain name, every type one of the model's, the numbers ascending, the names
// unique, each table's key its first columns. Anything else raises a run-time error that
// names source and the line.
std::vector<Table> parse_tables(std::string_view text, std::string_view source);

// The model's tables in ascending number, read from the catalogue built into the program
// on first use.
const std::vector<Table>& model_tables();

// The names of the model's tables, in ascending table number.
const std::vector<std::string>& model_table_names();

// The model's table with that number, or nullptr.
const Table* find_model_table(int number);

// The text of the catalogue built into the program.
std::string_view tables_text();

}  // namespace schema
