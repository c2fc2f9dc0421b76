/*
 * Parses the index catalogue in one pass over its lines: an unindented line opens a step, and the
 * indented lines after it add secondary indexes to that step. Any breach of the form ends the
 * parsing through catalogue_error, which does not return, so the code after each check can rely on
 * it. The built-in catalogue is parsed once and then shared.
 */
#include "schema/indexes/index_catalogue.h"

#include "schema/tables/catalogue_lines.h"
#include "schema/tables/plain_names.h"

namespace schema {

std::vector<IndexStep> parse_index_steps(std::string_view text, std::string_view source) {
  std::vector<IndexStep> steps;
  for (const CatalogueLine& line : catalogue_lines(text)) {
    if (!line.indented) {
      if (line.words.size() != 4 || line.words[0] != "step")
        catalogue_error(source, line, "expected \"step <number> <TABLE or -> <KEYINDEX>\"");
      IndexStep step;
      step.number = catalogue_number(line.words[1]);
      if (step.number == 0) catalogue_error(source, line, "a step number is 1 to 9999");
      // Strictly ascending, so a repeated number is refused too.
      if (!steps.empty() && step.number <= steps.back().number)
        catalogue_error(source, line, "the step numbers must ascend");
      // "-" leaves table empty, and such a step may not be followed by indexes.
      if (line.words[2] != "-") {
        if (!is_table_name(line.words[2])) catalogue_error(source, line, "not a table name");
        step.table = std::string(line.words[2]);
      }
      step.key_index = std::string(line.words[3]);
      if (!is_index_name(step.key_index)) catalogue_error(source, line, "not an index name");
      steps.push_back(std::move(step));
      continue;
    }
    if (steps.empty()) catalogue_error(source, line, "an index outside a step");
    // Points into the vector, which does not grow while this line is handled.
    IndexStep& step = steps.back();
    if (!step.table) catalogue_error(source, line, "an index of a step that names no table");
    if (line.words.size() < 2) catalogue_error(source, line, "an index takes a name and its columns");
    SecondaryIndex index;
    index.name = std::string(line.words[0]);
    if (!is_index_name(index.name)) catalogue_error(source, line, "not an index name");
    for (std::size_t i = 1; i < line.words.size(); ++i) {
      if (!is_column_name(line.words[i])) catalogue_error(source, line, "not a column name");
      index.columns.emplace_back(line.words[i]);
    }
    step.indexes.push_back(std::move(index));
  }
  return steps;
}

const std::vector<IndexStep>& model_index_steps() {
  // register_index_steps keeps references to the elements, so the vector has to last and stay
  // unchanged for the whole run.
  static const std::vector<IndexStep> steps = parse_index_steps(indexes_text(), "indexes.txt");
  return steps;
}

}  // namespace schema
