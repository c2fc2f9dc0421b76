/*
 * Keeps one registered area and polls the cursor against its rectangle while the timer runs.
 * Registering starts the timer; leaving the area, or its widget being destroyed, stops it.
 */
#include "runtime/qvocx/ismouseout.h"

#include <QCursor>
#include <QWidget>

#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"

ismouseout::ismouseout(QObject* parent) : QObject(parent) {
  setObjectName("ismouseout");
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, [this] { desktop::dispatch([this] { Timer(); }); });
}

ismouseout* ismouseout::on_main_window() {
  // Finds the tracker by the object name its constructor sets.
  return desktop::main_window().findChild<ismouseout*>("ismouseout", Qt::FindDirectChildrenOnly);
}

ismouseout& ismouseout::add_to_main_window() {
  if (ismouseout* found = on_main_window()) return *found;
  return *new ismouseout(&desktop::main_window());
}

void ismouseout::CheckForMe(MouseOutTarget* object) {
  if (!object || !object->area()) return;
  MouseOutTarget* current = tocheck();
  if (current && current->Name() == object->Name()) return;
  if (current) current->OnMouseOut();
  tocheck_ = object;
  // The guarded pointer turns null when the widget is destroyed, and tocheck then answers nullptr.
  tocheck_widget_ = object->area();
  timer_.start();
}

void ismouseout::Timer() {
  MouseOutTarget* current = tocheck();
  if (!current) {
    timer_.stop();
    return;
  }
  QWidget* w = current->area();
  // A hidden widget counts as left, wherever the cursor is.
  const bool over = w->isVisible() && w->rect().contains(w->mapFromGlobal(QCursor::pos()));
  if (over) return;
  // Cleared before the call, so an area registered from within OnMouseOut is kept.
  tocheck_ = nullptr;
  tocheck_widget_ = nullptr;
  timer_.stop();
  current->OnMouseOut();
}
