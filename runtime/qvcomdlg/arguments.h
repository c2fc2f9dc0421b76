// The common dialogs' reading of their arguments and writing of their result code.
#pragma once

#include <string>

#include "platform/names/value.h"

namespace qvcomdlg {

// The text the value holds, or fallback when it holds none.
std::string text_or(const names::Value& value, const std::string& fallback = "");
// The number the value holds, or fallback when it holds none.
double number_or(const names::Value& value, double fallback = 0);
bool is_text(const names::Value& value);

// Writes the code (1 when chosen is true, else 0) into code and returns it.
int result(bool chosen, names::Value& code);

}  // namespace qvcomdlg
