// Input masks of the runtime's fields: "9" takes a digit, "X" any character, and every
// other character of the mask stands as it is. Qt's input masks give meaning to many more
// characters (A, N, H, 0, D, #, >, < ...), so the mask is translated for Qt with every
// literal escaped.
#pragma once

#include <string>

// The Qt input mask of a runtime mask; empty for an empty mask (no mask). Input positions
// may be left blank.
std::string qt_input_mask(const std::string& mask);
