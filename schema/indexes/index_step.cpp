/*
 * Builds the texts of an index step and strings them together into a script, which run_index_step
 * hands to perform. Building is kept apart from performing, so a script can be examined without a
 * database.
 */
#include "schema/indexes/index_step.h"

#include <cstdio>

namespace schema {

std::string index_step_name(int number) {
  // Sixteen characters hold "qvi", the longest int with its sign (11) and the NUL.
  char name[16];
  std::snprintf(name, sizeof name, "qvi%04d", number);
  return name;
}

std::string index_progress_line(const std::string& index) { return "Creando el índice " + index + " ..."; }

std::string drop_index_statement(const std::string& table, const SecondaryIndex& index) {
  return "DROP INDEX [" + table + "].[" + index.name + "]";
}

std::string create_index_statement(const std::string& table, const SecondaryIndex& index) {
  std::string text = "CREATE NONCLUSTERED INDEX [" + index.name + "] ON [" + table + "] (";
  for (std::size_t i = 0; i < index.columns.size(); ++i) {
    if (i > 0) text += ",";
    // The blank follows every column, the last one too, and the comma comes before the next: "[A]
    // ,[B] ".
    text += "[" + index.columns[i] + "] ";
  }
  return text + ")";
}

StepScript index_step_script(const IndexStep& step) {
  StepScript script{progress(index_progress_line(step.key_index)), progress(" ")};
  for (const SecondaryIndex& index : step.indexes) {
    script.push_back(progress(index_progress_line(index.name)));
    // The table is present here, because parse_index_steps allows indexes only in a step that
    // names one.
    script.push_back(statement(drop_index_statement(*step.table, index), "FNF"));
    script.push_back(statement(create_index_statement(*step.table, index)));
    script.push_back(progress(" "));
  }
  return script;
}

void run_index_step(const IndexStep& step) { perform(index_step_script(step)); }

}  // namespace schema
