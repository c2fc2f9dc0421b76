// Key codes and shift states as the desktop runtime numbers key presses: the editing keys
// by fixed codes, a key that types a character by its code, Ctrl with a letter by the
// letter's place in the alphabet (Ctrl+A 1 ... Ctrl+Z 26), and the function keys, Alt with
// a letter or digit and Ctrl or Alt with an editing key by codes of their own (below and
// keys.cpp). Codes of different keys can coincide (Ctrl+X and the down arrow are both 24);
// the shift state tells them apart.
#pragma once

namespace desktop {

namespace key {
inline constexpr int kNone = 0;
inline constexpr int kHome = 1;
inline constexpr int kPageDown = 3;
inline constexpr int kRight = 4;
inline constexpr int kUp = 5;
inline constexpr int kEnd = 6;
inline constexpr int kDelete = 7;
inline constexpr int kTab = 9;
inline constexpr int kCtrlEnter = 10;
inline constexpr int kEnter = 13;
inline constexpr int kBackTab = 15;
inline constexpr int kPageUp = 18;
inline constexpr int kLeft = 19;
inline constexpr int kInsert = 22;
inline constexpr int kDown = 24;
inline constexpr int kEscape = 27;
inline constexpr int kF1 = 28;  // F2 to F10 are -1 to -9; F11 133, F12 134
inline constexpr int kSpace = 32;
inline constexpr int kBackspace = 127;
// Ctrl with a letter.
inline constexpr int kCtrlC = 3;
inline constexpr int kCtrlV = 22;
inline constexpr int kCtrlX = 24;
}  // namespace key

// The shift state that goes with a key code: the sum of the keys held.
namespace shift {
inline constexpr int kNone = 0;
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
}  // namespace shift

// One key press in the runtime's numbering.
struct KeyPress {
  int code = key::kNone;
  int shift = shift::kNone;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

}  // namespace desktop
