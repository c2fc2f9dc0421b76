/*
 * Passes each request to the one installed window system, or answers without it while the pointer
 * is null. The installed object must outlive its use here, or be removed with nullptr first.
 */
#include "platform/desktop/window_system.h"

#include <thread>

namespace desktop {
namespace {

// Initialized at compile time, so calls made during other files' static initialization already
// find null.
constinit WindowSystem* g_system = nullptr;

}  // namespace

void set_window_system(WindowSystem* system) { g_system = system; }

std::string active_window_title() { return g_system ? g_system->active_window_title() : std::string(); }

void restore_default_menu_bar() {
  if (g_system) g_system->restore_default_menu_bar();
}

void wait_events(std::chrono::milliseconds time) {
  if (g_system)
    g_system->wait_events(time);
  else
    std::this_thread::sleep_for(time);
}

void wait_drawing(std::chrono::milliseconds time) {
  if (g_system)
    g_system->wait_drawing(time);
  else
    std::this_thread::sleep_for(time);
}

bool form_open(const std::string& name) { return g_system && g_system->form_open(name); }

}  // namespace desktop
