// The message box for errors that the user must acknowledge.
#pragma once

#include "platform/values/values.h"

// Shows the value as text (trailing blanks kept) in a box with the exclamation icon and an
// OK button, titled with the active output window's title; returns when it is closed.
void qv_errmw(const values::Value& value);
