/*
 * Picks a mode's display name by its first three letters, then the language from qv_msgl; mode
 * "INSERT" under "por" gives "Inserir".
 */
#include "runtime/qvform/core/idiommode.h"

#include "platform/values/text.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"

namespace {

// The texts stand in the order Spanish, Portuguese, Italian, English, which each new entry has to
// follow.
constexpr Localized kInsert = {"Insertar", "Inserir", "Inserimento", "Add"};
constexpr Localized kUpdate = {"Modificar", "Atualizar", "Variazione", "Update"};
constexpr Localized kDelete = {"Eliminar", "Eliminar", "Eliminazione", "Delete"};

}  // namespace

std::string IdiomMode(const std::string& mode) {
  const std::string& language = shared().qv_msgl;
  if (values::prefix_equals(mode, "INS")) return in_language(kInsert, language);
  if (values::prefix_equals(mode, "UPD")) return in_language(kUpdate, language);
  if (values::prefix_equals(mode, "DLT")) return in_language(kDelete, language);
  return mode;
}
