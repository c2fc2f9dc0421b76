/*
 * Turns catalogue text into tables in one pass: an unindented line opens a table and the indented
 * lines after it add its columns. Checks run during the reading, and the first failure ends the
 * parse through catalogue_error. The built-in model is parsed once and kept until the program
 * ends, so the references and pointers handed out stay valid.
 */
#include "schema/tables/table_catalogue.h"

#include <algorithm>
#include <set>

#include "platform/values/text.h"
#include "schema/tables/catalogue_lines.h"
#include "schema/tables/plain_names.h"

namespace schema {
namespace {

// The code after a failed check relies on catalogue_error not returning: *type, for instance,
// would otherwise be read while empty.
Column parse_column(std::string_view source, const CatalogueLine& line) {
  if (line.words.size() != 3)
    catalogue_error(source, line, "a column takes a name, a type and \"key\", \"notnull\" or \"null\"");
  Column column;
  column.name = std::string(line.words[0]);
  if (!is_column_name(column.name)) catalogue_error(source, line, "not a column name");
  const auto type = parse_column_type(line.words[1]);
  if (!type) catalogue_error(source, line, "not a column type");
  column.type = *type;
  const std::string_view nullability = line.words[2];
  if (nullability == "key")
    column.key = column.not_null = true;
  else if (nullability == "notnull")
    column.not_null = true;
  else if (nullability != "null")
    catalogue_error(source, line, "the nullability is \"key\", \"notnull\" or \"null\"");
  if (column.key && (type->kind == ColumnType::Kind::text || type->kind == ColumnType::Kind::varchar))
    catalogue_error(source, line, "a key column cannot be of this type");
  return column;
}

// A table is known to be complete only when the next one starts or the text ends, so parse_tables
// calls this at both points. The saved header line makes the error point at the table, not at the
// line that follows it.
void check_complete(std::string_view source, const CatalogueLine& header, const Table& table) {
  if (table.key_size == 0) catalogue_error(source, header, "the table has no key column");
}

}  // namespace

std::vector<Table> parse_tables(std::string_view text, std::string_view source) {
  std::vector<Table> tables;
  std::set<std::string> table_names;
  std::set<std::string> column_names;  // of the current table, in capitals
  CatalogueLine header;
  for (const CatalogueLine& line : catalogue_lines(text)) {
    if (!line.indented) {
      if (!tables.empty()) check_complete(source, header, tables.back());
      if (line.words.size() != 3 || line.words[0] != "table")
        catalogue_error(source, line, "expected \"table <number> <NAME>\"");
      Table table;
      table.number = catalogue_number(line.words[1]);
      table.name = std::string(line.words[2]);
      if (table.number == 0) catalogue_error(source, line, "a table number is 1 to 9999");
      // Strict ascent also rules out duplicate numbers, and the binary search in find_model_table
      // depends on it.
      if (!tables.empty() && table.number <= tables.back().number)
        catalogue_error(source, line, "the table numbers must ascend");
      if (!is_table_name(table.name)) catalogue_error(source, line, "not a table name");
      if (!table_names.insert(table.name).second) catalogue_error(source, line, "the table is named twice");
      column_names.clear();
      header = line;
      tables.push_back(std::move(table));
      continue;
    }
    if (tables.empty()) catalogue_error(source, line, "a column outside a table");
    Table& table = tables.back();
    Column column = parse_column(source, line);
    // While only key columns have been read, key_size equals the column count. After one key and
    // one plain column they are 1 and 2, so a further key column is refused.
    if (column.key && table.key_size != table.columns.size())
      catalogue_error(source, line, "the key columns must come first");
    // Compared in capitals, so "Code" and "CODE" count as the same column.
    if (!column_names.insert(values::upper(column.name)).second)
      catalogue_error(source, line, "the column is named twice in its table");
    if (column.key) ++table.key_size;
    table.columns.push_back(std::move(column));
  }
  if (!tables.empty()) check_complete(source, header, tables.back());
  return tables;
}

const std::vector<Table>& model_tables() {
  static const std::vector<Table> tables = parse_tables(tables_text(), "tables.txt");
  return tables;
}

const std::vector<std::string>& model_table_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Table& table : model_tables()) list.push_back(table.name);
    return list;
  }();
  return names;
}

const Table* find_model_table(int number) {
  const auto& tables = model_tables();
  // lower_bound gives the first table whose number is not below the one sought, so the match must
  // still be tested: with tables 1 and 3, a search for 2 stops at 3 and returns nullptr.
  const auto it =
      std::lower_bound(tables.begin(), tables.end(), number, [](const Table& t, int n) { return t.number < n; });
  return it != tables.end() && it->number == number ? &*it : nullptr;
}

}  // namespace schema
