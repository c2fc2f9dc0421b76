// The runtime's number of a key press and its shift state, as the controls' KeyPress
// event receives them: the one table of platform/desktop/keys.h.
#pragma once

#include "platform/desktop/keys.h"

namespace forms {

using desktop::key_press;
using desktop::KeyPress;

}  // namespace forms
