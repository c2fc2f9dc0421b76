/*
 * Turns the bar table into a popup, waits for the choice and hands the chosen bar's mode to
 * xsubfile.
 */
#include "runtime/qvform/grids/gridmenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "platform/desktop/event_loop.h"
#include "runtime/qvform/grids/xsubfile.h"

void gridmenu() {
  QMenu popup;
  popup.setObjectName("shortcut");
  for (const GridMenuBar& bar : kGridMenuBars) popup.addAction(QString::fromUtf8(bar.prompt));
  const QAction* chosen = popup.exec(QCursor::pos());
  if (chosen == nullptr) return;
  // Bars were added in table order, so an action's position is its index in kGridMenuBars.
  const int index = static_cast<int>(popup.actions().indexOf(const_cast<QAction*>(chosen)));
  const std::string mode = kGridMenuBars[index].mode;
  desktop::dispatch([&mode] { xsubfile(mode); });
}
