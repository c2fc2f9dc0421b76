// What a grid shows while it fetches rows, each for a scope: the hourglass pointer, and the
// form's repainting suspended.
#pragma once

#include <QApplication>

#include "runtime/qvform/form/qvform.h"

namespace grid_busy {

class Hourglass {
 public:
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

// Nothing for a grid on no QVForm (form null).
class LockScreen {
 public:
  explicit LockScreen(QVForm* form) : form_(form) {
    if (form_ != nullptr) form_->SetLockScreen(true);
  }
  ~LockScreen() {
    if (form_ != nullptr) form_->SetLockScreen(false);
  }
  LockScreen(const LockScreen&) = delete;
  LockScreen& operator=(const LockScreen&) = delete;

 private:
  QVForm* form_;
};

}  // namespace grid_busy
