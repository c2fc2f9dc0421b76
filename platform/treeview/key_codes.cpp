/*
 * Maps a Qt key press to a tree key code: named keys are matched first, and other keys go by the
 * text they typed.
 */
#include "platform/treeview/key_codes.h"

#include <QKeyEvent>

namespace treeview {

int key_code(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up: return code::kUp;
    case Qt::Key_Down: return code::kDown;
    case Qt::Key_Left: return code::kLeft;
    case Qt::Key_Right: return code::kRight;
    case Qt::Key_Home: return code::kHome;
    case Qt::Key_End: return code::kEnd;
    case Qt::Key_PageUp: return code::kPageUp;
    case Qt::Key_PageDown: return code::kPageDown;
    case Qt::Key_Delete: return code::kDelete;
    case Qt::Key_Insert: return code::kInsert;
    case Qt::Key_Tab: return code::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return code::kEnter;
    case Qt::Key_Escape: return code::kEscape;
    case Qt::Key_Backspace: return code::kBackspace;
    default: break;
  }
  const QString text = event.text();
  // A modifier alone types no text, and a character outside the basic plane takes two units.
  if (text.size() != 1) return code::kNone;
  const char16_t c = text.front().unicode();
  // The character's own number is the code, so "A" gives 65; control characters below 32 give
  // none.
  return c >= 32 && c < 256 ? c : code::kNone;
}

}  // namespace treeview
