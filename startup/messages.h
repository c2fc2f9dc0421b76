// The program's output services: progress messages, the one-line message window, the wait
// window around index creation, and frames drawn in character windows.
#pragma once

#include <string>

#include "platform/values/values.h"

// Turns the value into text (dates under the date order in force, numbers ten wide with two
// decimals) without trailing blanks and routes it: to qv_rmsgw when the window on top is
// "_WWAIT" or "_WMSG" or the reorganisation window exists; otherwise to the status
// toolbar's message panel, creating the toolbar on first use and showing a hidden one
// again for any text but the empty one.
void qv_msgw(const values::Value& value);
// Adds the text as the last item of the reorganisation window's log when that window
// exists, and lets the window repaint; otherwise writes it, after one blank, into the
// one-line message window "_WMSG", defining that window centred on the main window first
// (or widening it, when no wait window exists and the text does not fit).
void qv_rmsgw(const std::string& text);
// "SET" opens the wait window "_WWAIT" with its frame and its line "_WMSG"; any other text
// releases both.
void qvauxwin(const std::string& action);
// Draws a frame in the active character window: type "3D" an etched frame (without fill)
// or a sunken one (with fill), type "single" four lines of the pen width (at most 6) in the
// colour; with fill, a box filled with the colour pair's background goes first.
void qv_bordw(double top, double left, double height, double length, const std::string& colour,
              bool fill, const std::string& type, int pen);
