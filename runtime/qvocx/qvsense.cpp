/*
 * Turns mouse events over a toolbar button into the button's look and its action. The Qt event
 * overrides translate buttons and modifiers into small numbers and pass them through
 * desktop::dispatch to MouseDown, MouseMove, Click and RightClick, which act on the container.
 * Init has to supply the target before a click can hand it on, while the handler is looked up on
 * the toolbar at the moment of the click.
 */
#include "runtime/qvocx/qvsense.h"

#include <QMouseEvent>

#include "platform/desktop/event_loop.h"
#include "platform/names/names.h"
#include "runtime/qvocx/qvtoolbutton.h"

namespace {

constexpr int kSize = 24;

int button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Adds up the codes of the held buttons: left and right together give 3, so MouseMove's test for 1
// matches only the left button held alone.
int buttons_held(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) + (b & Qt::RightButton ? 2 : 0) + (b & Qt::MiddleButton ? 4 : 0);
}

// A sum as well: Shift with Alt gives 1 + 4 = 5.
int shift_of(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) + (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

qvsense::qvsense(qvtoolbutton* container) : QWidget(container), container_(container) {
  // Without tracking, Qt sends move events only while a button is held, and hovering would not
  // raise the button.
  setMouseTracking(true);
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(0, 0, kSize, kSize);
}

void qvsense::OnMouseOut() {
  container_->SetSpecialEffect(qvtoolbutton::kFlat);
  container_->SetVisible(true);
}

void qvsense::MouseDown(int button, int, int, int) {
  if (button != 1 || !container_->Enabled()) return;
  container_->SetSpecialEffect(qvtoolbutton::kSunken);
  container_->SetVisible(true);
}

void qvsense::Init(const std::string& tooltip, const std::string& target) {
  setVisible(true);
  ToolTipText = tooltip;
  setToolTip(QString::fromStdString(tooltip));
  qv_ToRun = target;
  setGeometry(0, 0, kSize, kSize);
  // The picture label covers the same square, so the hot area goes on top to get the mouse first.
  raise();
}

void qvsense::RightClick() { emit container_->RightClick(); }

// The toolbar is the button's parent widget. With no parent, or an empty handler name, the click
// ends quietly; an empty program name is still passed on.
void qvsense::Click() {
  if (!container_->Enabled()) return;
  const QWidget* toolbar = container_->parentWidget();
  if (!toolbar) return;
  const std::string handler = toolbar->property("qv_tbar_hndlr").toString().toStdString();
  const std::string program = toolbar->property("qv_tbar_prg").toString().toStdString();
  if (handler.empty()) return;
  names::run_in_program(program, handler, qv_ToRun);
}

void qvsense::MouseMove(int button, int, int, int) {
  // Comes before the early return, so a disabled or pressed button is reported to the tracker too.
  if (ismouseout* tracker = ismouseout::on_main_window()) tracker->CheckForMe(this);
  if (button == 1 || !container_->Enabled()) return;
  container_->SetSpecialEffect(qvtoolbutton::kRaised);
  container_->SetBorderWidth(1);
  container_->SetVisible(true);
}

void qvsense::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  desktop::dispatch([&] { MouseDown(button_of(event->button()), shift_of(event->modifiers()), p.x(), p.y()); });
}

void qvsense::mouseReleaseEvent(QMouseEvent* event) {
  if (!rect().contains(event->position().toPoint())) return;  // released elsewhere: no click
  const Qt::MouseButton b = event->button();
  desktop::dispatch([&] {
    if (b == Qt::LeftButton)
      Click();
    else if (b == Qt::RightButton)
      RightClick();
  });
}

void qvsense::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  desktop::dispatch([&] { MouseMove(buttons_held(event->buttons()), shift_of(event->modifiers()), p.x(), p.y()); });
}
