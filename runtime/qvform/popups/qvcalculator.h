// The calculator pop-up: a form that stays hidden and shows the calculator of the control
// class library as it is created; creating it returns when the user has closed the
// calculator. Its caller reads qvcalcobj's Result and Valid, then releases it.
#pragma once

#include "platform/forms/form.h"
#include "runtime/qvocx/qvcalc.h"

class QVCalculator : public forms::Form {
 public:
  QVCalculator();

  qvcalc* qvcalcobj;

  void Init() override;
};
