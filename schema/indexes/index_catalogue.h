// The model's index steps: for each, its number, the table whose indexes it makes, the name
// under which it announces that table's primary-key index, and its secondary indexes in
// creation order, each with its columns in index order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace schema {

struct SecondaryIndex {
  std::string name;
  std::vector<std::string> columns;
};

struct IndexStep {
  int number = 0;
  std::optional<std::string> table;  // nothing for a step that names no table
  std::string key_index;             // announced only; no statement names it
  std::vector<SecondaryIndex> indexes;
};

// Reads an index catalogue (the form that indexes.txt describes in its header). Every name
// must be a plain name, the numbers ascending, and only a step with a table may have
// secondary indexes. Anything else raises a run-time error that names source and the line.
std::vector<IndexStep> parse_index_steps(std::string_view text, std::string_view source);

// The model's index steps in ascending number, read from the catalogue built into the
// program on first use.
const std::vector<IndexStep>& model_index_steps();

// The text of the catalogue built into the program.
std::string_view indexes_text();

}  // namespace schema
