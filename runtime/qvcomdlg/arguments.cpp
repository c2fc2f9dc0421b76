/*
 * Reads dialog arguments by the type they hold, without converting: a number is not text, so
 * text_or answers its fallback for it.
 */
#include "runtime/qvcomdlg/arguments.h"

namespace qvcomdlg {

std::string text_or(const names::Value& value, const std::string& fallback) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : fallback;
}

double number_or(const names::Value& value, double fallback) {
  const auto* number = std::get_if<double>(&value);
  return number ? *number : fallback;
}

bool is_text(const names::Value& value) { return std::holds_alternative<std::string>(value); }

int result(bool chosen, names::Value& code) {
  const int answer = chosen ? 1 : 0;
  // Stored as a double, the type number_or looks for.
  code = static_cast<double>(answer);
  return answer;
}

}  // namespace qvcomdlg
