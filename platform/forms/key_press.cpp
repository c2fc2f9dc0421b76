/*
 * Turns a Qt key event into a code and a shift mask, leaving ordinary keys to
 * treeview::key_code().
 */
#include "platform/forms/key_press.h"

#include <QKeyEvent>

#include "platform/treeview/key_codes.h"

namespace forms {

KeyPress key_press(const QKeyEvent& event) {
  KeyPress key;
  const Qt::KeyboardModifiers m = event.modifiers();
  if (m & Qt::ShiftModifier) key.shift |= 1;
  if (m & Qt::ControlModifier) key.shift |= 2;
  if (m & Qt::AltModifier) key.shift |= 4;
  const int k = event.key();
  // Tested before the other cases: Ctrl+Shift+C gives code 3 and shift 1 | 2 = 3.
  if ((m & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z) {
    key.code = k - Qt::Key_A + 1;
  } else if (k == Qt::Key_Backtab || (k == Qt::Key_Tab && (m & Qt::ShiftModifier))) {
    key.code = 15;
  } else {
    key.code = treeview::key_code(event);
  }
  return key;
}

}  // namespace forms
