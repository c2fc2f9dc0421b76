// Character windows placed by the centre of the main window, as the program's screens and
// its message and wait windows are.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop/char_window.h"

namespace desktop {

// A window height rows high and width columns wide whose top edge stands above rows over
// the main window's middle row and whose left edge stands left columns left of its middle
// column (in the main window's rows and columns), in the font and colour pair given (the
// parent's font, black on white when not).
WindowDefinition centred_window(const std::string& name, double above, double left, double height, double width,
                                const std::optional<CharFont>& font = std::nullopt, const std::string& colours = "");

// Defines the window and makes it the active one.
void open_window(const WindowDefinition& definition);

}  // namespace desktop
