/*
 * Saves, clears and restores the caller's refusal flag around one dispatched event, so nested runs
 * answer separately.
 */
#include "platform/forms/event_scope.h"

#include "platform/desktop/event_loop.h"

namespace forms {

bool run_event(bool& no_default, const std::function<void()>& event) {
  const bool outer = no_default;
  no_default = false;
  desktop::dispatch(event);
  const bool go_on = !no_default;
  no_default = outer;
  return go_on;
}

}  // namespace forms
