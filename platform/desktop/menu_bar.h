// The system menu bar: the main window's bar of pads, each pad opening a popup of bars.
//
// The bar is kept as data (the pads with their popups), which the main window's QMenuBar
// shows and tests read back. Pads are found by name without regard to case and counted
// from position 1, left to right. Choosing a bar runs its action inside dispatch(), so a
// run-time error or the end of the program never crosses Qt.
//
// This platform's default system menu bar is empty: restoring the default removes every
// pad, and the bar does not show while it holds none.
#pragma once

#include <QMenuBar>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

enum class BarKind {
  command,    // a prompt that runs the bar's action when chosen
  separator,  // a line between groups of bars; it has no prompt and cannot be chosen
};

// One bar of a pad's popup.
struct PopupBar {
  std::string prompt;
  char access = 0;  // the letter of the prompt that chooses the bar from the keyboard; 0 for none
  BarKind kind = BarKind::command;
  std::function<void()> action;  // what choosing the bar runs (for one, a program by name)
};

// One pad of the system menu bar.
struct MenuPad {
  std::string name;    // "qvutils"
  std::string prompt;  // "Qavoren"
  char access = 0;     // the letter of the prompt that opens the pad with Alt; 0 for none
  std::string key;     // the label of the key that opens the pad, as "ALT+Q" (Qt opens a pad
                       // with Alt and its access letter)
  std::string popup;   // the name of the pad's popup, "qvutilpup"
  std::vector<PopupBar> bars;  // bar 1 first
};

// Puts the default system menu bar back (this platform's default is empty).
void restore_default_menu_bar();
// Removes every pad from the system menu bar.
void empty_menu_bar();
// Defines the pad: a pad of the same name (any case) is replaced where it stands; a new
// one goes after the last pad.
void define_pad(MenuPad pad);

// The number of pads on the bar.
int pad_count();
// The name, as defined, of the pad at position (from 1). Raises error::kNoSuchPad when no
// pad stands there.
std::string pad_at(int position);
// The position (from 1) of the pad of that name (any case); 0 when it is not on the bar.
int pad_position(std::string_view name);
// The pads as they stand, position 1 first.
const std::vector<MenuPad>& menu_pads();

// Chooses bar number bar (from 1) of the pad's popup as the user would: its action runs
// inside dispatch(). Returns false, and runs nothing, when there is no such pad, no such
// bar, or the bar is a separator.
bool choose_bar(std::string_view pad, int bar);

// The main window's QMenuBar that shows the pads.
QMenuBar& system_menu_bar();

}  // namespace desktop
