// Qt's key events in the runtime's terms: the key code with its shift state
// (key_codes.h), and key labels, the names by which bindings and the keyboard buffer
// name keys: "F5", "CTRL+F5", "ALT+X", "SHIFT+END", "ENTER", "ESC", "TAB", "BACKTAB",
// "HOME", "END", "PGUP", "PGDN", "INS", "DEL", "UPARROW", "DNARROW", "LEFTARROW",
// "RIGHTARROW", "BACKSPACE", "SPACEBAR", and a character for the key that types it ("A").
// Labels compare without regard to case; modifiers may come in any order.
#pragma once

#include <QString>
#include <Qt>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/key_codes.h"

class QKeyEvent;

namespace desktop {

// The code and shift state of the key press; code key::kNone for a modifier alone or a
// character outside Latin-1.
KeyPress key_press(const QKeyEvent& event);

// The label of the key press in its normal form (modifiers CTRL+, ALT+, SHIFT+ in that
// order, SHIFT only with keys that type no character); empty for a key without one.
std::string key_label(const QKeyEvent& event);

// A key to press, as Qt names it.
struct KeyStroke {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  QString text;  // what the key types; empty for the editing keys
};

// The key a label names; nothing for a text that names no key.
std::optional<KeyStroke> key_stroke(std::string_view label);
// The label in its normal form ("ctrl+f5" and "F5+CTRL"... give "CTRL+F5"); empty when
// it names no key.
std::string normal_label(std::string_view label);

}  // namespace desktop
