// What the layers without windows ask of the window system. The window system installs its
// answers when the application object is made; until then (and in programs without
// windows) the answers are those of a screen with no window on it.
#pragma once

#include <chrono>
#include <string>

namespace desktop {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Title of the active output window: the active form's caption, otherwise the main window's.
  virtual std::string active_window_title() = 0;
  // Puts the default system menu bar back.
  virtual void restore_default_menu_bar() = 0;
  // Processes events as they come for the given time, then returns.
  virtual void wait_events(std::chrono::milliseconds time) = 0;
  // Repaints and handles the window system's other events for the given time, taking no
  // user input (it waits for the next reading of events), then returns.
  virtual void wait_drawing(std::chrono::milliseconds time) = 0;
  // True iff a form with this object name (any case) is open and not released.
  virtual bool form_open(const std::string& name) = 0;
};

// Installs the window system's answers (not owned); nullptr removes them.
void set_window_system(WindowSystem* system);

// The active output window's title; empty without a window system.
std::string active_window_title();
// Puts the default system menu bar back (this platform's default is empty); without a
// window system there is no bar and nothing to do.
void restore_default_menu_bar();
// Processes events as they come for the given time, then returns; without a window system
// it only waits.
void wait_events(std::chrono::milliseconds time);
// Repaints for the given time, handling the window system's events but no user input (keys,
// clicks, wheel), then returns: the pause of a program that is busy and still shows what it
// does. Without a window system it only waits.
void wait_drawing(std::chrono::milliseconds time);
// True iff a form with this object name (any case) is open and not released; false without
// a window system.
bool form_open(const std::string& name);

}  // namespace desktop
