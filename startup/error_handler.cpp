#include "startup/error_handler.h"

#include <chrono>

#include "platform/desktop/char_window.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/window_system.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"
#include "startup/messages.h"

namespace {

using desktop::OnError;
namespace err = desktop::error;

// A missing structural index is retried silently this many times before the error goes
// to the default handling, so that a condition that persists cannot hold the run forever.
constexpr int kIndexRetries = 10;
constexpr auto kShowTime = std::chrono::seconds(2);

// Nobody can press Escape in an unattended run: a busy file is retried for qv_lock_bound
// seconds, as a locked statement is, and then the run ends.
bool g_unattended = false;
std::chrono::steady_clock::time_point g_busy_since;

// True iff an unattended run has retried the busy error long enough.
bool busy_too_long(int attempt) {
  if (!g_unattended) return false;
  const auto now = std::chrono::steady_clock::now();
  if (attempt <= 1) g_busy_since = now;
  return now - g_busy_since >= std::chrono::duration<double>(shared().qv_lock_bound);
}

std::string printer_question(const std::string& language) {
  return in_language({"Impresora no esta lista. Reintentar/Abortar?", "Impressora nao pronta. Retentar/Abortar?",
                      "La stampante non è pronta. Riprova/Annulla?", "Printer not ready. Retry/Abort?"},
                     language);
}

// Shows the text for up to two seconds in the one-line message window (or in the
// reorganisation log when that window exists); returns the key pressed meanwhile.
int show_for_a_moment(const std::string& text) {
  const std::string on_top = desktop::window_on_top();
  const bool made = !desktop::window_exists("_WMSG");
  if (made) desktop::define_window({.name = "_WMSG", .row = 1, .column = 1, .height = 1, .width = 1});
  desktop::activate_window("_WMSG", desktop::Activation::no_show);
  qv_msgw(text);
  const int key = desktop::dialogs().wait_key(kShowTime);
  if (made) desktop::release_window("_WMSG");
  desktop::activate_window(on_top);
  return key;
}

// The platform's own error dialog: the error in words, and that the program ends with it
// (its one button cannot do otherwise), then the end of the program.
void default_error_dialog(const desktop::RuntimeError& e) {
  const std::string ending = in_language(
      {"El programa terminará.", "O programa será encerrado.", "Il programma terminerà.", "The program will end."},
      shared().qv_msgl);
  desktop::dialogs().message_box("Error " + std::to_string(e.number()) + ": " + e.message() + "\n\n" + ending,
                                 desktop::active_window_title(), desktop::box::kOk + desktop::box::kStop);
  desktop::end_program(desktop::status::kRuntimeError);
}

}  // namespace

OnError qv_errw(int number, const std::string& message, int attempt) {
  switch (number) {
    case err::kFileInUseByOther:
    case err::kFileAccessDenied:
    case err::kRecordLocked:
    case err::kCannotOpen:
    case err::kFileInUse:
    case err::kRecordInUse:
      if (busy_too_long(attempt)) default_error_dialog(desktop::RuntimeError(number, message));
      if (show_for_a_moment(message) == desktop::key::kEscape) desktop::end_program(desktop::status::kRuntimeError);
      break;
    case err::kPrinterNotReady: {
      const int key = show_for_a_moment(printer_question(shared().qv_msgl));
      if (key == 'a' || key == 'A') desktop::end_program(desktop::status::kRuntimeError);
      break;
    }
    case err::kStructuralIndexMissing:
      if (attempt > kIndexRetries) desktop::clear_error_hook();
      break;
    default: desktop::clear_error_hook();
  }
  return OnError::retry;
}

void install_error_handler(bool unattended) {
  g_unattended = unattended;
  desktop::set_default_error_handler(default_error_dialog);
  desktop::set_error_hook(
      [](const desktop::RuntimeError& e, int attempt) { return qv_errw(e.number(), e.message(), attempt); });
}
