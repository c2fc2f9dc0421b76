/*
 * Reads the text of a saved-variables file into typed values, applies them to the shared settings,
 * and words whatever could not be taken. Parsing goes line by line and yields either a variable or
 * a problem, so one bad line does not stop the others. Restoring then adds the problems that show
 * only when a value meets its variable. The problems are sorted by line and worded last, because
 * the file itself may change the message language.
 */
#include "startup/saved_vars.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/values/text.h"
#include "platform/values/values.h"
#include "startup/ground/localized.h"

namespace {

// Left in place, these bytes would become part of the first name, which plain_name would then
// reject.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first character may not be a digit: "a_2" passes, "2a" and "a b" do not. The casts matter
// because the character tests are undefined for a negative char.
bool plain_name(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// True iff what follows a value is nothing, or a comment that begins with *.
bool blank_or_comment(const std::string& rest) {
  const std::string r = values::alltrim(rest);
  return r.empty() || r.front() == '*';
}

// The value of a line, or a reason why there is none.
bool parse_value(const std::string& text, SavedValue& value, SavedProblem& why) {
  // The caller has trimmed the text, so "a =" and "a = * note" both end here.
  if (text.empty() || text.front() == '*') {
    why = SavedProblem::no_value;
    return false;
  }
  if (text.front() == '"') {
    // The closing quote is the first one after which only blanks or a comment follow, so
    // that a text may hold quotes itself.
    for (std::size_t close = text.find('"', 1); close != std::string::npos; close = text.find('"', close + 1)) {
      // With "say "no"" * x the first three quotes tried or skipped are followed by other text;
      // the last one has only the comment after it, so the value is say "no". A quote directly
      // followed by * also closes the text.
      if (!blank_or_comment(text.substr(close + 1))) continue;
      value = text.substr(1, close - 1);
      return true;
    }
    why = text.find('"', 1) == std::string::npos ? SavedProblem::unclosed_text : SavedProblem::after_text;
    return false;
  }
  std::size_t end = 0;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  const std::string word = text.substr(0, end);
  // The word ends at a blank, so "12 * note" is the number 12 with a comment, while in "12*note"
  // the star belongs to the word.
  if (!blank_or_comment(text.substr(end))) {
    why = SavedProblem::after_text;
    return false;
  }
  const std::string upper = values::upper(word);
  if (upper == ".T." || upper == ".F.") {
    value = upper == ".T.";
    return true;
  }
  if (double number = 0; values::plain_text_number(word, number)) {
    value = number;
    return true;
  }
  why = SavedProblem::bad_value;
  return false;
}

// Each set of texts runs Spanish, Portuguese, Italian, English, the order describe uses too.
Localized reason(SavedProblem why) {
  switch (why) {
    case SavedProblem::not_name_value:
      return {"no tiene la forma nombre = valor", "nao tem a forma nome = valor", "non ha la forma nome = valore",
              "not of the form name = value"};
    case SavedProblem::no_value:
      return {"falta el valor después de \"=\"", "falta o valor depois de \"=\"", "manca il valore dopo \"=\"",
              "no value after \"=\""};
    case SavedProblem::unclosed_text:
      return {"un texto sin sus comillas de cierre", "um texto sem as aspas de fechamento",
              "un testo senza le virgolette di chiusura", "a text without its closing quote"};
    case SavedProblem::after_text:
      return {"algo que no es un comentario después del valor", "algo que nao e um comentario depois do valor",
              "qualcosa che non è un commento dopo il valore", "something that is no comment after the value"};
    case SavedProblem::bad_value:
      return {"el valor no es un texto entre comillas, un número, .T. ni .F.",
              "o valor nao e um texto entre aspas, um numero, .T. nem .F.",
              "il valore non è un testo tra virgolette, un numero, .T. né .F.",
              "the value is neither a quoted text, a number, .T. nor .F."};
    case SavedProblem::wrong_kind:
      return {"no toma un valor de esa clase", "nao aceita um valor desse tipo", "non accetta un valore di quel tipo",
              "does not take a value of that kind"};
    case SavedProblem::not_restorable:
      return {"no se puede restaurar", "nao pode ser restaurada", "non può essere ripristinata", "cannot be restored"};
    case SavedProblem::out_of_range:
      return {"tiene un valor fuera de su rango", "tem um valor fora do seu intervalo",
              "ha un valore fuori del suo intervallo", "has a value out of its range"};
  }
  return {"", "", "", ""};
}

}  // namespace

SavedVars parse_saved_vars(const std::string& text) {
  SavedVars result;
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    // getline splits at the line feed only, so a file with CR LF line ends leaves the CR behind.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string trimmed = values::alltrim(raw);
    if (trimmed.empty() || trimmed.front() == '*') continue;
    const auto eq = trimmed.find('=');
    // Without an equals sign eq is npos and this takes the whole line; the test of eq below then
    // rejects it.
    const std::string name = values::alltrim(trimmed.substr(0, eq));
    // This reason stands when the sign or a plain name is missing, since parse_value is then not
    // called.
    SavedProblem why = SavedProblem::not_name_value;
    SavedValue value;
    if (eq != std::string::npos && plain_name(name) &&
        parse_value(values::alltrim(trimmed.substr(eq + 1)), value, why)) {
      result.vars.push_back({name, value, line});
      continue;
    }
    result.problems.push_back({line, why, ""});
  }
  return result;
}

std::string describe(const SavedLineProblem& problem, const std::string& language) {
  const std::string line = in_language({"línea ", "linha ", "riga ", "line "}, language) + std::to_string(problem.line);
  const std::string subject = problem.subject.empty() ? "" : problem.subject + " ";
  return line + ": " + subject + in_language(reason(problem.why), language);
}

std::vector<std::string> restore_saved_vars(const std::string& text) {
  SavedVars file = parse_saved_vars(text);
  for (const SavedVar& var : file.vars) {
    switch (restore_shared(var.name, var.value)) {
      case Restored::wrong_kind: file.problems.push_back({var.line, SavedProblem::wrong_kind, var.name}); break;
      case Restored::not_restorable: file.problems.push_back({var.line, SavedProblem::not_restorable, var.name}); break;
      case Restored::out_of_range: file.problems.push_back({var.line, SavedProblem::out_of_range, var.name}); break;
      case Restored::done:
      case Restored::unknown_name: break;
    }
  }
  std::stable_sort(file.problems.begin(), file.problems.end(),
                   [](const SavedLineProblem& a, const SavedLineProblem& b) { return a.line < b.line; });
  std::vector<std::string> lines;
  // qv_msgl is read only now, after the file's values have been applied.
  for (const SavedLineProblem& p : file.problems) lines.push_back(describe(p, shared().qv_msgl));
  return lines;
}
