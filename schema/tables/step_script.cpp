/*
 * Builds the actions of a script and performs them in order, the kind of an action deciding
 * between message output and database.
 */
#include "schema/tables/step_script.h"

#include "datastore/protocol.h"
#include "startup/ground/messages.h"

namespace schema {

StepAction progress(std::string line) { return {StepAction::Kind::progress, std::move(line), {}}; }

StepAction statement(std::string text, std::string mask) {
  return {StepAction::Kind::statement, std::move(text), std::move(mask)};
}

void perform(const StepScript& script) {
  // An exception from one action leaves the later ones undone.
  for (const StepAction& action : script) {
    if (action.kind == StepAction::Kind::progress)
      qv_msgw(action.text);
    else
      run_statement(action.text, action.mask);
  }
}

}  // namespace schema
