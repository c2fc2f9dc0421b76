// The program's output services: progress messages, the one-line message window, the wait
// window around index creation, and frames drawn in character windows.
#pragma once

#include <string>

#include "platform/values/values.h"

// Turns the value into text without trailing blanks and routes it: to qv_rmsgw when the
// window on top is "_WWAIT" or "_WMSG" or the reorganisation window exists; otherwise to the
// status toolbar's message panel.
void qv_msgw(const values::Value& value);
// Adds the text to the reorganisation window's log when that window exists; otherwise
// writes it into the one-line message window "_WMSG".
void qv_rmsgw(const std::string& text);
// "SET" opens the wait window; any other text closes it.
void qvauxwin(const std::string& action);
// Draws a frame in the active character window.
void qv_bordw(double top, double left, double height, double length, const std::string& colour,
              bool fill, const std::string& type, int pen);
