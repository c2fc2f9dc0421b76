// qvreorg: creates the application's database, or brings it to the current model.
//   qvreorg            the menu
//   qvreorg -NOGUI     the reorganisation (or, for the menu base "MCREDB...", the
//                      creation) unattended; exit status 0 done, 1 refused, 2 aborted
#include <optional>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/qt_dialogs.h"
#include "startup/entry.h"

int main(int argc, char** argv) {
  keep_running_on_output_errors();
  std::optional<std::string> argument;
  if (argc > 1) argument = argv[1];
  const bool nogui = nogui_requested(argument);
  desktop::ensure_application(nogui);
  desktop::UnattendedDialogs unattended;  // nobody is there to answer: every box takes its default
  if (nogui) desktop::set_dialogs(&unattended);
  try {
    try {
      return menu(argument);
    } catch (const desktop::RuntimeError& e) {
      // An error that no statement guarded still reaches the handler, which ends the program.
      desktop::handle_error(e, 1);
      return desktop::status::kRuntimeError;
    }
  } catch (const desktop::ProgramEnd& end) {
    return end.status;
  }
}
