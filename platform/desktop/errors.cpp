/*
 * Raises run-time errors as exceptions and decides what becomes of a caught one. handle_error()
 * asks the installed hook and returns its answer to guard(), or hands the error to the default
 * handler and never returns. Hook, default handler and shutdown hook are single slots for the
 * whole process, so installing one replaces the one before.
 */
#include "platform/desktop/errors.h"

#include <iostream>

namespace desktop {
namespace {

ErrorHook g_hook;
std::function<void()> g_shutdown;

[[noreturn]] void report_and_end(const RuntimeError& e) {
  std::cerr << "Error " << e.number() << ": " << e.message() << '\n';
  end_program(status::kRuntimeError);
}

DefaultErrorHandler g_default = report_and_end;

}  // namespace

void raise(int number, std::string message) { throw RuntimeError(number, std::move(message)); }

void end_program(int status) { throw ProgramEnd{status}; }

void set_error_hook(ErrorHook hook) { g_hook = std::move(hook); }
void clear_error_hook() { g_hook = nullptr; }
bool has_error_hook() { return static_cast<bool>(g_hook); }

void set_default_error_handler(DefaultErrorHandler handler) {
  // An empty handler brings back report_and_end, so g_default always has something to call.
  g_default = handler ? std::move(handler) : DefaultErrorHandler(report_and_end);
}

OnError handle_error(const RuntimeError& error, int attempt) {
  if (g_hook) {
    // The hook may replace or remove itself; keep it alive while it runs.
    const ErrorHook hook = g_hook;
    return hook(error, attempt);
  }
  g_default(error);
  report_and_end(error);  // a default handler that returned still ends the program
}

void set_shutdown_hook(std::function<void()> hook) { g_shutdown = std::move(hook); }
void clear_shutdown_hook() { g_shutdown = nullptr; }

bool run_shutdown_hook() {
  if (!g_shutdown) return false;
  const auto hook = g_shutdown;
  hook();
  return true;
}

}  // namespace desktop
