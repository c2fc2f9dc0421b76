/*
 * Provides calls with the names and result codes of the Windows API on top of the platform's shell
 * and process functions. Each call first requires that declare_shell_calls has run. ShellExecute
 * sorts the target by kind and the verb by name, then turns the outcome into a code. CreateProcess
 * enters a process in the handle table, where WaitForSingleObject and CloseHandle find it again;
 * its failure text is kept for create_process_error.
 */
#include "runtime/qvshellf/windows_calls.h"

#include <map>
#include <memory>

#include "platform/desktop/errors.h"
#include "platform/shell/desktop.h"
#include "platform/shell/process.h"
#include "platform/values/text.h"
#include "runtime/qvshellf/packed_numbers.h"
#include "runtime/qvshellf/shell_report.h"

namespace {

constexpr const char* kSystemDirectory = "/usr/bin";

bool g_declared = false;

// Open handles of started processes; a process and its thread share the process.
struct HandleTable {
  // Shared ownership keeps a process object alive until its last handle is erased.
  std::map<std::uint32_t, std::shared_ptr<shell::Process>> open;
  std::uint32_t next = 0x100;

  std::uint32_t add(std::shared_ptr<shell::Process> process) {
    const std::uint32_t handle = next;
    // Handles are not reused within a run: the first process gets 256 and 260, the next 264 and
    // 268.
    next += 4;
    open[handle] = std::move(process);
    return handle;
  }
};

HandleTable& handles() {
  static HandleTable table;
  return table;
}

std::string& last_create_error() {
  static std::string text;
  return text;
}

void require_declared(const char* function) {
  if (!g_declared)
    desktop::raise(desktop::error::kFileNotFound,
                   std::string(function) + " is not declared: QVDCLSHL declares it at start-up.");
}

// Failures are shown here, so callers of ShellExecute must not report kShellFailed again.
std::uint32_t shown_failure(const Localized& text, const std::string& file, const shell::Outcome& outcome) {
  if (outcome.ok) return kShellStarted;
  report_shell(shell_message(text, file, outcome.error));
  return kShellFailed;
}

std::uint32_t open_document(const std::string& file) {
  // Returned without a message, so that the caller can offer a choice of programs instead.
  if (shell::default_application(shell::mime_type(file)).empty()) return kShellNoAssociation;
  return shown_failure(shell_text::kCannotOpen, file, shell::open_with_desktop(file));
}

}  // namespace

bool shell_calls_declared() { return g_declared; }
void declare_shell_calls() { g_declared = true; }

std::uint32_t ShellExecute(std::uint32_t, const std::string& verb, const std::string& file,
                           const std::string& parameters, const std::string& directory, std::uint32_t) {
  require_declared("ShellExecute");
  const shell::Target target = shell::classify(file);
  // Tested before the verb, so a missing file gives the same code for every verb.
  if (target == shell::Target::missing) return kShellFileNotFound;
  const std::string action = values::lower(values::alltrim(verb));
  if (action == "explore") {
    if (target != shell::Target::folder) return kShellFileNotFound;
    return shown_failure(shell_text::kCannotOpen, file, shell::open_with_desktop(file));
  }
  if (action == "print") {
    if (target != shell::Target::document) return kShellNoAssociation;
    return shown_failure(shell_text::kCannotPrint, file, shell::print_document(file));
  }
  // An empty verb counts as open; the verb was trimmed and lowercased above, so "Open" matches as
  // well.
  if (!action.empty() && action != "open") return kShellNoAssociation;
  switch (target) {
    case shell::Target::address:
    case shell::Target::folder: return shown_failure(shell_text::kCannotOpen, file, shell::open_with_desktop(file));
    case shell::Target::document: return open_document(file);
    case shell::Target::executable:
      // The parameters are split into words for a program only; the other targets ignore them.
      return shown_failure(shell_text::kCannotRun, file,
                           shell::start_program(file, shell::split_command(parameters), directory));
    default: return kShellNoAssociation;
  }
}

std::uint32_t CreateProcess(std::uint32_t, const std::string& command_line, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t, std::uint32_t, std::string&,
                            std::string& process_information) {
  require_declared("CreateProcess");
  // Cleared at the start so that an earlier failure's text does not survive a successful call.
  last_create_error().clear();
  const std::vector<std::string> words = shell::split_command(command_line);
  if (words.empty()) {
    last_create_error() = "the command line is empty";
    return 0;
  }
  std::string error;
  std::shared_ptr<shell::Process> process =
      shell::Process::start(words.front(), {words.begin() + 1, words.end()}, "", error);
  if (!process) {
    last_create_error() = error;
    return 0;
  }
  const std::uint32_t process_handle = handles().add(process);
  const std::uint32_t thread_handle = handles().add(process);
  const auto id = static_cast<double>(process->id());
  // Four 4-byte numbers, 16 bytes in all: process handle at 0, thread handle at 4, and the process
  // id at both 8 and 12. A failed start returns earlier and leaves the caller's text untouched.
  process_information = long2str(process_handle) + long2str(thread_handle) + long2str(id) + long2str(id);
  return 1;
}

const std::string& create_process_error() { return last_create_error(); }

std::uint32_t WaitForSingleObject(std::uint32_t handle, std::uint32_t milliseconds) {
  require_declared("WaitForSingleObject");
  const auto it = handles().open.find(handle);
  if (it == handles().open.end()) return kWaitFailed;
  // This copy keeps the process alive through the wait even if its handle is closed meanwhile.
  const std::shared_ptr<shell::Process> process = it->second;
  return process->wait(std::chrono::milliseconds(milliseconds)) ? kWaitObject0 : kWaitTimeout;
}

std::uint32_t CloseHandle(std::uint32_t handle) {
  require_declared("CloseHandle");
  // Closing one handle leaves the other usable; an unknown or already closed handle gives 0.
  return handles().open.erase(handle) != 0 ? 1 : 0;
}

std::uint32_t GetDesktopWindow() {
  require_declared("GetDesktopWindow");
  return 0;
}

std::uint32_t GetSystemDirectory(std::string& buffer, std::uint32_t buffer_length) {
  require_declared("GetSystemDirectory");
  const std::string directory = kSystemDirectory;
  // A buffer too short is left unchanged and the needed size, terminator included, is returned: 9
  // for these 8 characters. On success the result is 8, without the terminator.
  if (buffer_length < directory.size() + 1) return static_cast<std::uint32_t>(directory.size() + 1);
  if (buffer.size() < directory.size() + 1) buffer.resize(directory.size() + 1, ' ');
  buffer.replace(0, directory.size() + 1, directory + '\0');
  return static_cast<std::uint32_t>(directory.size());
}
