/*
 * Turns a desktop::ProgramEnd thrown by the body into its status; other exceptions pass through to
 * the caller.
 */
#include "tests/support/program_end.h"

#include "platform/desktop/errors.h"

namespace testing_support {

std::optional<int> ended_with(const std::function<void()>& body) {
  try {
    body();
  } catch (const desktop::ProgramEnd& end) {
    return end.status;
  }
  return std::nullopt;
}

}  // namespace testing_support
