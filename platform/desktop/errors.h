// Run-time errors, the error hook with retry, the shutdown hook and the end of the program.
//
// A run-time error carries the platform's error number and message. Statements that can
// fail run inside guard(): an error goes to the installed hook, which answers whether the
// statement runs again or the caller goes on after it; with no hook installed the error
// goes to the default error handling, which reports it and ends the program.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace desktop {

// Error numbers of the platform that callers test for.
namespace error {
inline constexpr int kFileNotFound = 1;        // a file, or a program run by name, is missing
inline constexpr int kFileInUse = 3;           // a file is in use and cannot be opened
inline constexpr int kFileInUseByOther = 108;  // a file is opened exclusively by someone else
inline constexpr int kRecordInUse = 109;       // a record is locked by someone else
inline constexpr int kUpdateConflict = 1585;   // a buffered record was changed by someone else meanwhile
inline constexpr int kPrinterNotReady = 125;
inline constexpr int kFileAccessDenied = 1705;
inline constexpr int kStructuralIndexMissing = 1707;
inline constexpr int kCannotOpen = 1101;
inline constexpr int kRecordLocked = 1503;
inline constexpr int kNoSuchPad = 1612;
inline constexpr int kInvalidData = 1429;  // a file's content is not what its format says
// Errors of the local tables.
inline constexpr int kRecordOutOfRange = 5;     // a record number past the table's records
inline constexpr int kDataTypeMismatch = 9;     // a value of another kind than its field's
inline constexpr int kVariableNotFound = 12;    // a name (a table's field among them) that names nothing
inline constexpr int kAliasNotFound = 13;       // no table is open under the alias
inline constexpr int kAliasInUse = 24;          // the alias is taken by a table in another work area
inline constexpr int kNumericOverflow = 39;     // a number does not fit its field
inline constexpr int kExclusiveRequired = 110;  // the operation needs the table opened exclusively
inline constexpr int kFileReadError = 1104;
inline constexpr int kFileWriteError = 1105;
inline constexpr int kTagNotFound = 1683;          // no index tag of that name
inline constexpr int kSubscriptOutOfRange = 1234;  // an element or member past the ones there are
// A date or date-time outside the years 1 to 9999.
inline constexpr int kInvalidDate = 2034;
}  // namespace error

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, std::string message)
      : std::runtime_error(message), number_(number), message_(std::move(message)) {}
  int number() const { return number_; }
  const std::string& message() const { return message_; }

 private:
  int number_;
  std::string message_;
};

[[noreturn]] void raise(int number, std::string message);

// Thrown to end the program from anywhere; main() catches it and returns the status.
// Deliberately not a std::exception, so that no handler of ordinary errors swallows it.
struct ProgramEnd {
  int status;
};
[[noreturn]] void end_program(int status);

// Exit statuses of the program.
namespace status {
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;
inline constexpr int kAborted = 2;
inline constexpr int kRuntimeError = 3;
}  // namespace status

enum class OnError { retry, resume_next };

// attempt counts the runs of the failing statement within one guard(), from 1.
using ErrorHook = std::function<OnError(const RuntimeError& error, int attempt)>;
void set_error_hook(ErrorHook hook);
void clear_error_hook();
bool has_error_hook();

// The platform's own handling of an error that no hook takes. REQUIRES: does not return
// normally (it ends the program). The default writes the error to standard error.
using DefaultErrorHandler = std::function<void(const RuntimeError& error)>;
void set_default_error_handler(DefaultErrorHandler handler);

// Hands one error to the hook, or to the default handling when none is installed.
OnError handle_error(const RuntimeError& error, int attempt);

// Runs statement until it completes or the hook answers resume_next.
// Returns true iff the statement completed.
template <class F>
bool guard(F&& statement) {
  for (int attempt = 1;; ++attempt) {
    try {
      statement();
      return true;
    } catch (const RuntimeError& e) {
      if (handle_error(e, attempt) == OnError::resume_next) return false;
    }
  }
}

// The shutdown hook runs when the user closes the main window.
void set_shutdown_hook(std::function<void()> hook);
void clear_shutdown_hook();
// Runs the installed shutdown hook; returns false when none is installed.
bool run_shutdown_hook();

}  // namespace desktop
