#include "platform/desktop/window_system.h"

namespace desktop {
namespace {

constinit WindowSystem* g_system = nullptr;

}  // namespace

void set_window_system(WindowSystem* system) { g_system = system; }

std::string active_window_title() { return g_system ? g_system->active_window_title() : std::string(); }

}  // namespace desktop
