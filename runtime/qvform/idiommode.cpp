/*
 * Turns an operation code into its word in the message language: with "por", "UPD" gives
 * "Atualizar". Both the language and the code are matched by prefix.
 */
#include "runtime/qvform/idiommode.h"

#include "platform/values/text.h"
#include "startup/shared.h"

namespace {

struct ModeNames {
  const char* language;
  const char* insert;
  const char* update;
  const char* remove;
};

constexpr ModeNames kByLanguage[] = {
    {"spa", "Insertar", "Modificar", "Eliminar"},
    {"por", "Inserir", "Atualizar", "Eliminar"},
    {"ita", "Inserimento", "Variazione", "Eliminazione"},
};
constexpr ModeNames kEnglish = {"", "Add", "Update", "Delete"};

const ModeNames& names_for(const std::string& language) {
  for (const ModeNames& names : kByLanguage)
    if (values::prefix_equals(language, names.language)) return names;
  // A language outside the table gets English, so the empty language of kEnglish is never
  // compared.
  return kEnglish;
}

}  // namespace

std::string IdiomMode(const std::string& mode) {
  const ModeNames& names = names_for(shared().qv_msgl);
  if (values::prefix_equals(mode, "INS")) return names.insert;
  if (values::prefix_equals(mode, "UPD")) return names.update;
  if (values::prefix_equals(mode, "DLT")) return names.remove;
  // An unrecognized code comes back unchanged.
  return mode;
}
