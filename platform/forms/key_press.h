// The runtime's number of a key press and its shift state.
#pragma once

class QKeyEvent;

namespace forms {

struct KeyPress {
  int code = 0;   // 0: a key the runtime does not number (a modifier alone)
  int shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt, added together
};

// Ctrl with a letter gives the letter's control code (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24);
// Shift+Tab gives 15; the editing keys their fixed codes; any other key the code of the
// character it types.
KeyPress key_press(const QKeyEvent& event);

}  // namespace forms
