/*
 * Converts the value to text and hands it to the desktop's dialogs, button and icon flags summed.
 */
#include "startup/ground/errmw.h"

#include "platform/desktop/dialogs.h"
#include "platform/desktop/window_system.h"

void qv_errmw(const values::Value& value) {
  desktop::dialogs().message_box(values::value_to_text(value), desktop::active_window_title(),
                                 desktop::box::kOk + desktop::box::kExclamation);
}
