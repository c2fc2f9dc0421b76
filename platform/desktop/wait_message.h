// The wait message: a short notice in the main window's top-right corner that goes away
// by itself after a few seconds, without holding the program.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace desktop {

// Shows text as the wait message for duration and returns at once; a later wait message
// replaces it.
void show_wait_message(const std::string& text, std::chrono::milliseconds duration = std::chrono::seconds(3));
// The text of the wait message while it shows; nothing once it has gone.
std::optional<std::string> wait_message();
// Takes the wait message away at once.
void clear_wait_message();

}  // namespace desktop
