/*
 * Builds a message from a localized text chosen by shared().qv_msgl, and reports it first on
 * standard error and then in a message box.
 */
#include "runtime/qvshellf/shell_report.h"

#include <iostream>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/window_system.h"
#include "startup/ground/shared.h"

std::string shell_message(const Localized& text, const std::string& name, const std::string& reason) {
  std::string message = in_language(text, shared().qv_msgl);
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%1", name}, {"%2", reason}}) {
    // Only the first occurrence of a mark is filled; a text without it, as kRefused is without %2,
    // stays unchanged.
    const auto at = message.find(mark);
    if (at != std::string::npos) message.replace(at, mark.size(), value);
  }
  return message;
}

void report_shell(const std::string& message) {
  std::cerr << "qvshellf: " << message << std::endl;
  desktop::dialogs().message_box(message, desktop::active_window_title(),
                                 desktop::box::kOk + desktop::box::kExclamation);
}
