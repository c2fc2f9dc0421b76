// The calculator's window: a display over the keys of a pocket calculator, with OK and
// Cancel. Keys and clicks both work: the digits, "." or ",", + - * x /, %, = ; Backspace
// takes the last digit back, Delete or C clears, F9 changes the sign. Enter (or OK)
// completes the pending operation and accepts the result; Escape, Cancel and the close box
// leave without one.
#pragma once

#include <QWidget>
#include <functional>

#include "runtime/qvocx/calculator.h"

class QLabel;
class QPushButton;

namespace qvocx {

class CalculatorWindow : public QWidget {
  Q_OBJECT

 public:
  // finished is called once, with true when the user accepted the result.
  CalculatorWindow(const std::string& language, std::function<void(bool accepted)> finished);

  const Calculator& calculator() const { return calc_; }
  // The key of the window that shows text (for tests): "7", "+", "=", "OK" ...
  QPushButton* button(const QString& text) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void press(const QString& key);
  void finish(bool accepted);

  Calculator calc_;
  QLabel* display_;
  std::function<void(bool)> finished_;
  bool done_ = false;
};

}  // namespace qvocx
