/*
 * Runs one line of statement text by splitting it into a callee and literal arguments and passing
 * the call on. run_statement takes the text apart, parse_args turns the list between the
 * parentheses into Variants, and the dots in the callee decide whether the form, one of its
 * controls or a registered program receives the call. The arguments are read before a receiver is
 * looked up, so a malformed list runs nothing. Syntax errors quote the whole text, which is why it
 * is passed along beside the part being read.
 */
#include "platform/forms/statement.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/names/names.h"
#include "platform/values/text.h"
#include "platform/values/values.h"

namespace forms {
namespace {

constexpr int kSyntaxError = 10;

[[noreturn]] void syntax_error(std::string_view text) {
  desktop::raise(kSyntaxError, "Syntax error. (" + std::string(text) + ")");
}

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits "a, 'b,c', 3" into literal values.
std::vector<Variant> parse_args(std::string_view all, std::string_view text) {
  std::vector<Variant> args;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < all.size() && all[i] == ' ') ++i;
  };
  skip_blanks();
  if (i == all.size()) return args;
  while (true) {
    skip_blanks();
    // Reached at the end only after a comma, so "1," is an error while a blank list is no
    // arguments.
    if (i == all.size()) syntax_error(text);
    const char c = all[i];
    if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      // The first closing character ends the text; there is no escape, so 'it''s' fails at its
      // third quote, where a comma is due.
      const std::size_t end = all.find(close, i + 1);
      if (end == std::string_view::npos) syntax_error(text);
      args.emplace_back(std::string(all.substr(i + 1, end - i - 1)));
      i = end + 1;
    } else if (c == '.') {
      // A leading dot means a logical value here, so ".5" is an error and a number has to start
      // with a digit or a sign.
      const std::string word = values::upper(all.substr(i, 3));
      if (word != ".T." && word != ".F.") syntax_error(text);
      args.emplace_back(word == ".T.");
      i += 3;
    } else {
      const std::size_t start = i;
      if (all[i] == '-' || all[i] == '+') ++i;
      while (i < all.size() && (std::isdigit(static_cast<unsigned char>(all[i])) || all[i] == '.')) ++i;
      // The scan takes digits and dots in any arrangement; plain_text_number judges the result. An
      // empty one means the argument started with some other character, such as a letter.
      const std::string number(all.substr(start, i - start));
      if (number.empty() || number == "-" || number == "+") syntax_error(text);
      double value = 0;
      if (!values::plain_text_number(number, value)) syntax_error(text);
      args.emplace_back(value);
    }
    skip_blanks();
    if (i == all.size()) return args;
    if (all[i] != ',') syntax_error(text);
    ++i;
  }
}

}  // namespace

Variant literal_value(std::string_view text) {
  const std::vector<Variant> values = parse_args(text, text);
  if (values.size() != 1) syntax_error(text);
  return values.front();
}

Variant run_statement(Form& form, std::string_view text) {
  const std::string statement = values::alltrim(text);
  if (values::upper(statement.substr(0, 3)) == "DO ") {
    const std::string program = values::alltrim(std::string_view(statement).substr(3));
    if (program.empty() || !std::all_of(program.begin(), program.end(), is_name_char)) syntax_error(text);
    names::programs().run(program);
    return {};
  }
  const std::size_t open = statement.find('(');
  const std::string callee = values::alltrim(std::string_view(statement).substr(0, open));
  std::vector<Variant> args;
  if (open != std::string::npos) {
    if (statement.back() != ')') syntax_error(text);
    // For "f(1)" the length is 4 - 1 - 2 = 1. The check above refuses "f(", whose length would
    // wrap below zero.
    args = parse_args(std::string_view(statement).substr(open + 1, statement.size() - open - 2), text);
  }
  if (callee.empty() || !std::all_of(callee.begin(), callee.end(), [](char c) { return is_name_char(c) || c == '.'; }))
    syntax_error(text);

  const std::size_t last_dot = callee.rfind('.');
  const std::string method = callee.substr(last_dot == std::string::npos ? 0 : last_dot + 1);
  if (last_dot == std::string::npos) {
    if (form.methods().has(method)) return form.methods().call(method, args);
    // Programs are run without arguments, so a list is accepted only when the form has the method.
    if (!args.empty()) syntax_error(text);
    names::programs().run(method);
    return {};
  }
  std::string path = callee.substr(0, last_dot);
  const std::size_t first_dot = path.find('.');
  const std::string head = values::upper(path.substr(0, first_dot));
  if (head != "THISFORM" && head != values::upper(form.Name())) syntax_error(text);
  if (first_dot == std::string::npos) return form.methods().call(method, args);
  // For "thisform.txtName.SetFocus" the path is "thisform.txtName" and member_path gets "txtName".
  Control* target = form.member_path(path.substr(first_dot + 1));
  if (target == nullptr)
    desktop::raise(desktop::error::kVariableNotFound, "Object " + values::upper(path) + " is not found.");
  return target->methods().call(method, args);
}

}  // namespace forms
