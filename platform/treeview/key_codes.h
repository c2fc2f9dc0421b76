// Key codes as the desktop runtime numbers key presses: the arrows, Enter, Escape and the
// other editing keys by their fixed codes, any key that types a character by its code.
#pragma once

class QKeyEvent;

namespace treeview {

namespace code {
inline constexpr int kNone = 0;
inline constexpr int kHome = 1;
inline constexpr int kPageDown = 3;
inline constexpr int kRight = 4;
inline constexpr int kUp = 5;
inline constexpr int kEnd = 6;
inline constexpr int kDelete = 7;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kPageUp = 18;
inline constexpr int kLeft = 19;
inline constexpr int kInsert = 22;
inline constexpr int kDown = 24;
inline constexpr int kEscape = 27;
inline constexpr int kBackspace = 127;
}  // namespace code

// The code of the key press; code::kNone for a key that has none (a modifier alone, a
// function key) or a character outside Latin-1.
int key_code(const QKeyEvent& event);

}  // namespace treeview
