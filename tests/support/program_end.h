// Running code that is meant to end the program.
#pragma once

#include <functional>
#include <optional>

namespace testing_support {

// Runs body; returns the status with which it ended the program (desktop::ProgramEnd), or
// nothing when it returned.
std::optional<int> ended_with(const std::function<void()>& body);

}  // namespace testing_support
