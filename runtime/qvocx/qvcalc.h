// The calculator host of the control class library: ShowCalc() shows the calculator
// (calculator_window.h) and returns when the user closes it; Result and Valid say how.
#pragma once

#include <QWidget>

class qvcalc : public QWidget {
  Q_OBJECT

 public:
  explicit qvcalc(QWidget* parent = nullptr);

  // Shows the calculator, modal, and waits for the user (the event loop runs meanwhile).
  // Its captions follow the shared message language.
  void ShowCalc();

  // The number the calculator ended with; 0 when the user cancelled.
  double Result = 0;
  // True when the user confirmed the result (Enter or OK), false when they cancelled
  // (Escape, Cancel or the close box).
  bool Valid = false;
};
