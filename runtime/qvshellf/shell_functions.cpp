/*
 * Opens, prints and runs things for the application, mostly by way of the calls in windows_calls,
 * which must be declared first. OpenDocument and ShellDoc screen the name with may_open before
 * anything starts, while the others pass it straight on. Failures are reported in a message box,
 * so the bool results are true whatever happened; Shell alone tells its caller of a missing file.
 */
#include "runtime/qvshellf/shell_functions.h"

#include <vector>

#include "platform/desktop/dialogs.h"
#include "platform/shell/desktop.h"
#include "runtime/qvshellf/packed_numbers.h"
#include "runtime/qvshellf/shell_report.h"
#include "runtime/qvshellf/windows_calls.h"
#include "startup/ground/shared.h"

namespace {

constexpr std::uint32_t kShowMaximised = 3;
constexpr std::uint32_t kNormalPriorityClass = 32;
constexpr std::uint32_t kWaitStepMs = 200;
constexpr std::uint32_t kSystemDirectoryBuffer = 260;

// True when the name may be opened; otherwise shows the refusal.
bool may_open(const std::string& file) {
  switch (shell::classify(file)) {
    case shell::Target::address:
    case shell::Target::folder:
    case shell::Target::document: return true;
    default: report_shell(shell_message(shell_text::kRefused, file)); return false;
  }
}

// The desktop's applications offered for the file; the chosen one opens it from the
// system directory.
void choose_application(const std::string& file) {
  std::string buffer(kSystemDirectoryBuffer, ' ');
  const std::uint32_t n = GetSystemDirectory(buffer, kSystemDirectoryBuffer);
  // The call returns the length without the terminator, so substr cuts off the null and the
  // padding.
  const std::string system_directory = buffer.substr(0, n);
  const std::vector<shell::Application> apps = shell::applications_for(shell::mime_type(file));
  std::vector<std::string> names;
  for (const auto& app : apps) names.push_back(app.name);
  const int chosen = desktop::dialogs().choose(in_language(shell_text::kOpenWith, shared().qv_msgl),
                                               shell_message(shell_text::kChooseProgram, file), names);
  // An index outside the list means no program was chosen, and nothing is opened.
  if (chosen < 0 || chosen >= static_cast<int>(apps.size())) return;
  const shell::Outcome outcome =
      shell::open_with_application(apps[static_cast<std::size_t>(chosen)], file, system_directory);
  if (!outcome.ok) report_shell(shell_message(shell_text::kCannotOpen, file, outcome.error));
}

}  // namespace

bool ExploreFolder(const std::string& folder, std::uint32_t owner) {
  ShellExecute(owner, "Explore", folder, "", "", kShowMaximised);
  return true;
}

bool OpenDocument(const std::string& file, std::uint32_t) {
  if (!may_open(file)) return true;
  const shell::Outcome outcome = shell::open_with_desktop(file);
  if (!outcome.ok) report_shell(shell_message(shell_text::kCannotOpen, file, outcome.error));
  return true;
}

int Shell(const std::string& file, int modal, std::uint32_t owner) {
  // Stays 0 on the modal path, so Shell then returns 0 however the process ended.
  std::uint32_t code = 0;
  if (modal == 1)
    QVShellModal(file);
  else
    code = ShellExecute(owner, "Open", file, "", "", kShowMaximised);
  return code == kShellFileNotFound ? 1 : 0;
}

bool PrintDocument(const std::string& file, std::uint32_t owner) {
  ShellExecute(owner, "Print", file, "", "", kShowMaximised);
  return true;
}

bool ShellDoc(const std::string& file) {
  // Screened first because ShellExecute would start an executable file.
  if (!may_open(file)) return true;
  // Only a missing association leads to the choice of program; a failed open has been reported
  // inside ShellExecute.
  if (ShellExecute(GetDesktopWindow(), "open", file, "", "", kShowMaximised) == kShellNoAssociation)
    choose_application(file);
  return true;
}

void QVShellModal(const std::string& command_line) {
  // The text is 68 bytes long in all, and its first four bytes hold that length.
  std::string startup_information = long2str(68) + std::string(64, '\0');
  std::string process_information(16, '\0');
  if (CreateProcess(0, command_line, 0, 0, 1, kNormalPriorityClass, 0, 0, startup_information, process_information) ==
      0)
    report_shell(shell_message(shell_text::kCannotRun, command_line, create_process_error()));
  // After a failed start these bytes are still zero. No handle is 0, so the wait returns
  // kWaitFailed, the loop ends at once and both closes do nothing.
  const std::uint32_t process = str2long(process_information.substr(0, 4));
  while (WaitForSingleObject(process, kWaitStepMs) == kWaitTimeout) {
  }
  CloseHandle(process);
  // Bytes 4 to 7 hold the thread's handle, which shares the process and needs its own close.
  CloseHandle(str2long(process_information.substr(4, 4)));
}
