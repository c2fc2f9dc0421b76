/*
 * Generates a table's step name and SQL text from its catalogue entry and joins them into a script
 * that is then performed.
 */
#include "schema/tables/table_step.h"

#include <cstdio>

namespace schema {

std::string table_step_name(int number) {
  // Numbers up to 9999 give seven characters and the terminator; 12 becomes "qvt0012".
  char name[16];
  std::snprintf(name, sizeof name, "qvt%04d", number);
  return name;
}

std::string table_progress_line(const Table& table) { return "Creando la tabla " + table.name + " (Remote)."; }

std::string drop_table_statement(const Table& table) { return "DROP TABLE [" + table.name + "]"; }

std::string create_table_statement(const Table& table) {
  std::string text = "CREATE TABLE [" + table.name + "] (";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    if (i > 0) text += " , ";
    text += "[" + column.name + "] " + statement_text(column.type) + (column.not_null ? " NOT null" : " null");
  }
  // The leading comma and the key list need at least one key column, which parse_tables
  // guarantees.
  text += " , PRIMARY KEY(";
  for (std::size_t i = 0; i < table.key_size; ++i) {
    if (i > 0) text += ", ";
    text += "[" + table.columns[i].name + "]";
  }
  return text + ")) ";
}

// The DROP tolerates "FNF" so that a table that does not exist yet can still be created.
StepScript table_step_script(const Table& table) {
  return {progress(table_progress_line(table)), statement(drop_table_statement(table), "FNF"),
          statement(create_table_statement(table))};
}

void run_table_step(const Table& table) { perform(table_step_script(table)); }

}  // namespace schema
