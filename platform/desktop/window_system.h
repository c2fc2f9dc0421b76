// What the layers without windows ask of the window system. The window system installs its
// answers when the application object is made; until then (and in programs without
// windows) the answers are those of a screen with no window on it.
#pragma once

#include <string>

namespace desktop {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Title of the active output window: the active form's caption, otherwise the main window's.
  virtual std::string active_window_title() = 0;
};

// Installs the window system's answers (not owned); nullptr removes them.
void set_window_system(WindowSystem* system);

// The active output window's title; empty without a window system.
std::string active_window_title();

}  // namespace desktop
