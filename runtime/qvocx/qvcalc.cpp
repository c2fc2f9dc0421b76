/*
 * Turns the calculator window into a blocking call: ShowCalc opens it, runs the event loop until
 * the window's callback reports how it ended, then copies the outcome into Result and Valid.
 */
#include "runtime/qvocx/qvcalc.h"

#include <QPointer>

#include "platform/desktop/event_loop.h"
#include "runtime/qvocx/calculator_window.h"
#include "startup/ground/shared.h"

qvcalc::qvcalc(QWidget* parent) : QWidget(parent) { setObjectName("qvcalc"); }

void qvcalc::ShowCalc() {
  Result = 0;
  Valid = false;
  bool closed = false;
  bool accepted = false;
  // Events handled while waiting can delete this object; the guarded pointer then reads null, and
  // no member is touched.
  QPointer<qvcalc> alive(this);
  qvocx::CalculatorWindow window(shared().qv_msgl, [&](bool ok) {
    closed = true;
    accepted = ok;
    desktop::clear_events();
  });
  window.show();
  window.activateWindow();
  window.setFocus();
  while (!closed) desktop::read_events();
  if (!alive) return;  // the host went while the user worked
  Valid = accepted;
  Result = accepted ? window.calculator().value() : 0;
}
