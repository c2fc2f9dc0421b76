/*
 * Supplies the form's leave-without-saving question, picked from four fixed translations by the
 * message language set at the moment of the call.
 */
#include "runtime/qvform/form/qvform_texts.h"

#include "startup/ground/localized.h"
#include "startup/ground/shared.h"

std::string unsaved_changes_question() {
  static constexpr Localized kText{
      "Hay cambios sin guardar. ¿Desea salir igualmente?",
      "Há alterações não gravadas. Deseja sair mesmo assim?",
      "Ci sono modifiche non salvate. Uscire comunque?",
      "There are unsaved changes. Do you want to leave anyway?",
  };
  return in_language(kText, shared().qv_msgl);
}
