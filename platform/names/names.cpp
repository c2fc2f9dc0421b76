/*
 * Holds the two registries of procedures run by name. Each is built on first use, so registration
 * can precede main().
 */
#include "platform/names/names.h"

namespace names {

Registry<void()>& programs() {
  static Registry<void()> registry;
  return registry;
}

Registry<void(const std::string&)>& text_procedures() {
  static Registry<void(const std::string&)> registry;
  return registry;
}

void run_in_program(std::string_view program, std::string_view procedure, const std::string& argument) {
  // Builds "PROGRAM.PROCEDURE"; a blank program goes straight to the lookup by procedure name
  // alone.
  const std::string qualified = values::alltrim(program) + "." + values::alltrim(procedure);
  if (!values::blank(program) && text_procedures().contains(qualified)) {
    text_procedures().run(qualified, argument);
    return;
  }
  text_procedures().run(procedure, argument);
}

}  // namespace names
