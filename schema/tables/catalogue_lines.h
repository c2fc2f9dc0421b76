// The lines of a catalogue text as its readers see them: blank lines and comment lines
// (first non-blank character "#") left out, each other line split into its blank-separated
// words and marked as indented or not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace schema {

struct CatalogueLine {
  int number = 0;  // from 1
  std::string_view text;
  bool indented = false;
  std::vector<std::string_view> words;
};

// REQUIRES: text outlives the lines.
std::vector<CatalogueLine> catalogue_lines(std::string_view text);

// Raises the run-time error for a catalogue that cannot be read:
// "<source>, line <n>: <what>: <line text>".
[[noreturn]] void catalogue_error(std::string_view source, const CatalogueLine& line, const std::string& what);

// The whole number that word writes (1 to 9999, no sign, no leading zero), or 0.
int catalogue_number(std::string_view word);

}  // namespace schema
