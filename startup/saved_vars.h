// The saved-variables file "QV_posky.DAT": lines "name = value", where a value is a text
// in double quotes, a number, or .T. / .F., and may be followed by a comment that begins
// with *; blank lines and lines beginning with * are ignored.
#pragma once

#include <string>
#include <vector>

#include "startup/ground/shared.h"

struct SavedVar {
  std::string name;
  SavedValue value;
  int line;
};

// Why a line of the file was not taken.
enum class SavedProblem {
  not_name_value,
  no_value,
  unclosed_text,
  after_text,
  bad_value,
  wrong_kind,
  not_restorable,
  out_of_range
};

struct SavedLineProblem {
  int line;
  SavedProblem why;
  std::string subject;  // the name or the value concerned
};

struct SavedVars {
  std::vector<SavedVar> vars;
  std::vector<SavedLineProblem> problems;  // one for each line that was not taken, in order
};

SavedVars parse_saved_vars(const std::string& text);

// The problem in words, in the message language: "line 4: ...".
std::string describe(const SavedLineProblem& problem, const std::string& language);

// Restores the variables of the file over the start-up settings and qv_lock_bound. An
// unknown name is ignored; a malformed line, a value of the wrong kind or out of range, and
// a name the file may not set are named in the result, in line order and in the message
// language that holds after the file; the rest of the file still applies.
std::vector<std::string> restore_saved_vars(const std::string& text);
