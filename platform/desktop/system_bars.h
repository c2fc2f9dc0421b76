// The platform's system menu items: bars that a program places into its own popups by
// name and that keep the item's own action, which works on the widget holding the focus
// (a text field's cut, copy, paste...). The names are fixed:
//
//   _MED_UNDO  _MED_REDO  _MED_CUT  _MED_COPY  _MED_PASTE  _MED_CLEAR  _MED_SLCTA
#pragma once

#include <functional>
#include <string_view>

namespace desktop {

// True iff the name (any case, blanks around it aside) is one of the system items.
bool is_system_bar(std::string_view name);
// The item's action, run on the widget that holds the focus when it runs (nothing when no
// widget has it, or when the widget has no such editing operation). An unknown name is
// run-time error 1612.
std::function<void()> system_bar_action(std::string_view name);

}  // namespace desktop
