// The interactive-mode screen and the utilities pad of the system menu bar.
#pragma once

#include <string>

// Puts the utilities pad on the menu bar, tells which commands to type, ends the event loop.
void qv_intew();
// Adds the utilities pad to the system menu bar; the variant "windows" adds its DDE bar.
void qvutilmenu(const std::string& variant);
