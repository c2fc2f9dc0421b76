#include "startup/main_menu.h"

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"

void qv_ldmnu(const std::string&) {}

void qv_vmenu(const std::string&, const std::string&) { desktop::read_events(); }

void QVDestroyAll() {
  desktop::clear_shutdown_hook();
  desktop::clear_events();
}
