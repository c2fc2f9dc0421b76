// What a table or index step does, written down before it is done: its progress lines and
// its statements, in order. A step makes its script from the catalogue and then performs
// it, so what a step would do can be read without a database.
#pragma once

#include <string>
#include <vector>

namespace schema {

struct StepAction {
  enum class Kind { progress, statement };
  Kind kind = Kind::progress;
  std::string text;  // the progress line, or the statement text
  std::string mask;  // a statement's mask of tolerated errors ("FNF"), empty for none

  friend bool operator==(const StepAction&, const StepAction&) = default;
};
using StepScript = std::vector<StepAction>;

StepAction progress(std::string line);
StepAction statement(std::string text, std::string mask = "");

// Writes each progress line through qv_msgw and runs each statement through the statement
// loop with its mask, in order.
void perform(const StepScript& script);

}  // namespace schema
