// The timer of generated forms: an invisible control whose Timer event the generated
// subclass fills; Interval 0 stops it. It declares neither qv_ctrl_modif nor
// qv_field_saved, so the record-exit check counts it as saved.
#pragma once

#include <QTimer>
#include <QWidget>

#include "runtime/qvform/controls/cqvsimple.h"

class CQVTimer : public QWidget, public CQVSimpleControl {
 public:
  explicit CQVTimer(forms::Container* parent);

  bool firsttime = true;
  int Interval() const { return interval_; }
  // Sets the interval in milliseconds; 0 stops the timer.
  void SetInterval(int milliseconds);
  void SetTimer(int milliseconds) { SetInterval(milliseconds); }
  // Runs every Interval milliseconds while the interval is above 0.
  virtual void Timer() {}

 private:
  QTimer timer_;
  int interval_ = 0;
};
