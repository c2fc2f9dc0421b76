// Running one event for the platform: inside desktop::dispatch, with the refusal flag
// (NoDefault) of the object that raises it cleared first and put back after, so that an
// event raised from inside another one does not answer for it.
#pragma once

#include <functional>

namespace forms {

// Runs event and answers whether its default handling may go on (no NoDefault() inside).
bool run_event(bool& no_default, const std::function<void()>& event);

}  // namespace forms
