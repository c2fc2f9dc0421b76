/*
 * The test sets the shared message language and asks for the name of each mode. Language and mode
 * are both matched by their beginning and with case respected; an unknown language gives English,
 * and an unknown mode comes back unchanged.
 */
#include "runtime/qvform/core/idiommode.h"

#include <gtest/gtest.h>

#include "startup/ground/shared.h"

TEST(IdiomMode, NamesTheModesInTheMessageLanguage) {
  struct Case {
    const char* language;
    const char* mode;
    const char* name;
  } cases[] = {
      {"spa", "INS", "Insertar"},     {"spa", "UPD", "Modificar"},
      {"spa", "DLT", "Eliminar"},     {"por", "INS", "Inserir"},
      {"por", "UPD", "Atualizar"},    {"por", "DLT", "Eliminar"},
      {"ita", "INS", "Inserimento"},  {"ita", "UPD", "Variazione"},
      {"ita", "DLT", "Eliminazione"}, {"eng", "INS", "Add"},
      {"eng", "UPD", "Update"},       {"eng", "DLT", "Delete"},
      {"", "UPD", "Update"},          {"Spa", "UPD", "Update"},       // the language matches as written
      {"spanish", "INS", "Insertar"}, {"spa", "INSERT", "Insertar"},  // both match by their beginning
      {"spa", "DSP", "DSP"},          {"ita", "", ""},
      {"spa", "ins", "ins"},          {"spa", "IN", "IN"},
  };
  for (const Case& c : cases) {
    shared().qv_msgl = c.language;
    EXPECT_EQ(IdiomMode(c.mode), c.name) << c.language << " " << c.mode;
  }
  // The language is global, so it is reset to keep later tests from inheriting the last row's.
  shared() = SharedVars{};
}
