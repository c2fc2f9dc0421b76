/*
 * Looks menu items up in a fixed table and hands out actions that find the focused widget when
 * they run, not when they are made. An action either invokes an editing slot by name or, for an
 * item without one, sends the widget a key press and release. It holds a pointer into the static
 * table, so it stays valid however long a menu keeps it.
 */
#include "platform/desktop/system_bars.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace desktop {
namespace {

struct SystemBar {
  const char* name;
  const char* slot;  // the editing slot of Qt's text widgets; nullptr for a key instead
  Qt::Key key;
};

constexpr SystemBar kSystemBars[] = {
    {"_MED_UNDO", "undo", Qt::Key_unknown},        {"_MED_REDO", "redo", Qt::Key_unknown},
    {"_MED_CUT", "cut", Qt::Key_unknown},          {"_MED_COPY", "copy", Qt::Key_unknown},
    {"_MED_PASTE", "paste", Qt::Key_unknown},      {"_MED_CLEAR", nullptr, Qt::Key_Delete},
    {"_MED_SLCTA", "selectAll", Qt::Key_unknown},
};

const SystemBar* find_bar(std::string_view name) {
  // The table's names are in upper case, so " _med_copy " matches "_MED_COPY".
  const std::string key = values::upper(values::alltrim(name));
  for (const SystemBar& bar : kSystemBars)
    if (key == bar.name) return &bar;
  return nullptr;
}

void run_on_focus(const SystemBar& bar) {
  QWidget* target = QApplication::focusWidget();
  if (!target) return;
  if (bar.slot) {
    const QByteArray signature = QByteArray(bar.slot) + "()";
    // The slot is looked up first, as "copy()" for one, because Qt prints a warning when asked to
    // invoke a method that the widget lacks.
    if (target->metaObject()->indexOfMethod(signature.constData()) >= 0) QMetaObject::invokeMethod(target, bar.slot);
    return;
  }
  QKeyEvent press(QEvent::KeyPress, bar.key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, bar.key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

}  // namespace

bool is_system_bar(std::string_view name) { return find_bar(name) != nullptr; }

std::function<void()> system_bar_action(std::string_view name) {
  const SystemBar* bar = find_bar(name);
  if (!bar) raise(error::kNoSuchPad, "Menu item " + values::alltrim(name) + " is not found.");
  return [bar] { run_on_focus(*bar); };
}

}  // namespace desktop
