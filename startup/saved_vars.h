// The saved-variables file "QV_posky.DAT": lines "name = value", where a value is a text
// in double quotes, a number, or .T. / .F.; blank lines and lines beginning with * are
// ignored.
#pragma once

#include <string>
#include <vector>

#include "startup/ground/shared.h"

struct SavedVar {
  std::string name;
  SavedValue value;
  int line;
};

struct SavedVars {
  std::vector<SavedVar> vars;
  std::vector<std::string> problems;  // "line N: why", one for each line that was not taken
};

SavedVars parse_saved_vars(const std::string& text);

// Restores the variables of the file over the shared variables. An unknown name is
// ignored; a malformed line, or a value of the wrong kind, is named in the result and
// the rest of the file still applies.
std::vector<std::string> restore_saved_vars(const std::string& text);
