// The system menu bar: the main window's bar of pads, each pad opening a popup of bars; a
// bar may open a sub-popup of its own instead of running an action.
//
// The bar is kept as data (the pads with their popups, and the sub-popups by name), which
// the main window's QMenuBar shows and tests read back. Pads and popups are found by name
// without regard to case; pads are counted from position 1, left to right, and bars from 1
// in the order of their popup. Choosing a bar runs its action inside dispatch(), so a
// run-time error or the end of the program never crosses Qt. A disabled pad or bar shows
// greyed and cannot be chosen; a marked bar shows a check mark; a bar's key label chooses it
// from anywhere in the application.
//
// The menu stack keeps whole bars: push_menu_bar() saves the bar as it stands and
// pop_menu_bar() puts the last saved one back.
//
// This platform's default system menu bar is empty: restoring the default removes every
// pad, and the bar does not show while it holds none.
#pragma once

#include <QMenuBar>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/window_system.h"  // restore_default_menu_bar()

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
  std::string key;               // the label of the key that chooses it, as "CTRL+N"; empty for none
  bool enabled = true;
  bool mark = false;  // shows a check mark
  std::string popup;  // the sub-popup that the bar opens instead of running an action
};

// One pad of the system menu bar.
struct MenuPad {
  std::string name;            // "qvutils"
  std::string prompt;          // "Qavoren"
  char access = 0;             // the letter of the prompt that opens the pad with Alt; 0 for none
  std::string key;             // the label of the key that opens the pad, as "ALT+Q" (Qt opens a pad
                               // with Alt and its access letter)
  std::string popup;           // the name of the pad's popup, "qvutilpup"
  std::vector<PopupBar> bars;  // bar 1 first
  bool enabled = true;
  bool mark = false;  // every bar of the popup shows a check mark
};

// A prompt as programs write it: "\<" before the access letter, a leading "\" for a
// disabled prompt, "\-" alone for a separator.
struct Prompt {
  std::string text;  // without the marks
  char access = 0;
  bool enabled = true;
  bool separator = false;
};
Prompt parse_prompt(std::string_view prompt);

// The whole bar: its pads and the sub-popups.
struct MenuBarState {
  std::vector<MenuPad> pads;
  std::map<std::string, std::vector<PopupBar>> popups;  // by name in upper case
};

// Whether the bar shows: on and automatic show it while it holds a pad; off hides it.
enum class MenuBarSwitch { on, off, automatic };
void set_menu_bar_switch(MenuBarSwitch setting);
MenuBarSwitch menu_bar_switch();

// Removes every pad from the system menu bar.
void empty_menu_bar();
// Defines the pad: a pad of the same name (any case) is replaced where it stands; a new
// one goes after the last pad.
void define_pad(MenuPad pad);

// Defines a sub-popup of that name (any case), with its bars; one of that name is replaced.
void define_popup(std::string_view name, std::vector<PopupBar> bars = {});
// Defines bar number bar (from 1) of the popup named popup: a pad's popup or a sub-popup.
// A bar of that number is replaced; a number past the last bar adds the bar after it.
// Returns false, and defines nothing, when no pad's popup and no sub-popup has that name.
bool define_bar(std::string_view popup, int bar, PopupBar definition);
// Marks or enables a bar of a popup (a pad's or a sub-popup); false when there is none.
bool set_bar_mark(std::string_view popup, int bar, bool mark);
bool set_bar_enabled(std::string_view popup, int bar, bool enabled);
// Marks every bar of the popup (a pad's or a sub-popup), or none; false when there is none.
bool set_popup_mark(std::string_view popup, bool mark);
// Enables or disables the pad; false when it is not on the bar.
bool set_pad_enabled(std::string_view pad, bool enabled);
// The bars of a popup (a pad's or a sub-popup); nullptr when there is none.
const std::vector<PopupBar>* popup_bars(std::string_view popup);

// The bar as it stands, and putting a saved one back.
MenuBarState save_menu_bar();
void restore_menu_bar(const MenuBarState& state);
// The menu stack.
void push_menu_bar();
// Puts back the bar saved last and takes it off the stack; false when the stack is empty.
bool pop_menu_bar();
int menu_stack_depth();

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
// bar, the bar is a separator or opens a sub-popup, or it or its pad is disabled.
bool choose_bar(std::string_view pad, int bar);
// The same for bar number bar of the popup named popup (a pad's or a sub-popup). A disabled
// bar, or a bar of a disabled pad, is not chosen either.
bool choose_popup_bar(std::string_view popup, int bar);

// The main window's QMenuBar that shows the pads.
QMenuBar& system_menu_bar();

}  // namespace desktop
