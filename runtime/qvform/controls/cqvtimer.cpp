/*
 * Runs a hidden widget's Timer event from a QTimer, with Interval reachable as a form property.
 */
#include "runtime/qvform/controls/cqvtimer.h"

#include "platform/forms/container.h"

CQVTimer::CQVTimer(forms::Container* parent)
    : QWidget(parent->container_widget()), CQVSimpleControl(this, parent, "Timer", 0) {
  setVisible(false);
  setFocusPolicy(Qt::NoFocus);
  properties().declare(
      "Interval", [this] { return forms::Variant(double(interval_)); },
      [this](const forms::Variant& v) { SetInterval(forms::to_int(v)); });
  properties().bind("firsttime", firsttime);
  // Timer() is looked up at each timeout, so a subclass's override runs although the connection is
  // made here.
  QObject::connect(&timer_, &QTimer::timeout, [this] { raise_event([this] { Timer(); }); });
}

void CQVTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds > 0 ? milliseconds : 0;
  if (interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}
