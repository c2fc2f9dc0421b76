// The keyboard buffer: keys that a program puts there reach the focused widget one after
// another, as key presses from the keyboard would, through every event filter on the way,
// once control returns to the event loop (do_events() or a wait). While no window has the
// focus, the keys wait for one.
//
// The text names the keys: a character stands for the key that types it; a key label in
// braces for that key, "{TAB}", "{ENTER}", "{BACKSPACE}", "{SHIFT+END}", "{CTRL+V}"
// (labels as keys.h has them). "{{}" is the brace itself.
#pragma once

#include <string_view>

namespace desktop {

// Puts the keys at the end of the buffer (emptying it first when clear_first); a label
// that names no key is error 11 and puts nothing.
void keyboard(std::string_view keys, bool clear_first = false);
// Empties the buffer.
void clear_keyboard();
// The keys waiting in the buffer.
int keys_pending();

}  // namespace desktop
