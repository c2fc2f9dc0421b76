#include "startup/saved_vars.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/values/text.h"
#include "platform/values/values.h"

namespace {

bool plain_name(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// The value of a line, or a reason why there is none.
bool parse_value(const std::string& text, SavedValue& value, std::string& why) {
  if (text.empty()) {
    why = "no value after \"=\"";
    return false;
  }
  if (text.front() == '"') {
    const auto close = text.rfind('"');
    if (close == 0) {
      why = "a text without its closing quote";
      return false;
    }
    if (!values::blank(text.substr(close + 1))) {
      why = "something after the closing quote";
      return false;
    }
    value = text.substr(1, close - 1);
    return true;
  }
  const std::string upper = values::upper(text);
  if (upper == ".T." || upper == ".F.") {
    value = upper == ".T.";
    return true;
  }
  if (double number = 0; values::plain_text_number(text, number)) {
    value = number;
    return true;
  }
  why = "\"" + text + "\" is neither a quoted text, a number, .T. nor .F.";
  return false;
}

}  // namespace

SavedVars parse_saved_vars(const std::string& text) {
  SavedVars result;
  std::istringstream in(text);
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string trimmed = values::alltrim(raw);
    if (trimmed.empty() || trimmed.front() == '*') continue;
    const auto eq = trimmed.find('=');
    const std::string name = values::alltrim(trimmed.substr(0, eq));
    std::string why;
    SavedValue value;
    if (eq == std::string::npos || !plain_name(name)) {
      why = "not of the form name = value";
    } else if (parse_value(values::alltrim(trimmed.substr(eq + 1)), value, why)) {
      result.vars.push_back({name, value, line});
      continue;
    }
    result.problems.push_back("line " + std::to_string(line) + ": " + why);
  }
  return result;
}

std::vector<std::string> restore_saved_vars(const std::string& text) {
  SavedVars file = parse_saved_vars(text);
  for (const SavedVar& var : file.vars) {
    if (restore_shared(var.name, var.value) == Restored::wrong_kind)
      file.problems.push_back("line " + std::to_string(var.line) + ": " + var.name +
                              " does not take a value of that kind");
  }
  return file.problems;
}
