// The answers of the controls that take no input (label, rectangle, timer, images): they
// never have the focus, are always valid and never mark anything as modified.
#pragma once

#include "runtime/qvform/controls/cqvcontrol.h"

class CQVSimpleControl : public CQVControl {
 public:
  CQVSimpleControl(QWidget* widget, forms::Container* parent, std::string base_class, int declares);

  bool CanActivate() override { return false; }
  bool IsActive() override { return false; }
  void LoadObj(int) override {}
  bool ValidObj() override { return true; }
  void UpdObj(const std::string&) override {}
  void SetTabOrder() override {}
  // Restoring the focus to a simple control's position does nothing.
  void SetFocus() override {}
  // Timers and images: LoadObj(2), which does nothing; no SetTabOrder.
  void Init() override { LoadObj(2); }
};
