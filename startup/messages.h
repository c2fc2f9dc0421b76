// The program's output services on the screen: where progress messages go, the one-line
// message window, the wait window around index creation, and frames drawn in character
// windows.
#pragma once

#include <string>

#include "platform/values/values.h"
#include "startup/ground/messages.h"

// The Qt outputs of the progress messages: the reorganisation window's log, the one-line
// window "_WMSG" centred on the main window, the wait window and the status toolbar. They
// are installed when the program starts (and whenever this file is part of a program).
void install_message_outputs();

// Draws a frame in the active character window: type "3D" an etched frame (without fill)
// or a sunken one (with fill), type "single" four lines of the pen width (at most 6) in the
// colour; with fill, a box filled with the colour pair's background goes first.
void qv_bordw(double top, double left, double height, double length, const std::string& colour, bool fill,
              const std::string& type, int pen);
