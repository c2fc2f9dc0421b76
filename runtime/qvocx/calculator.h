// The arithmetic of the calculator that qvcalc hosts: a pocket calculator's keys, applied
// one at a time, and the number it shows.
//
// Operators apply left to right as they are keyed (2 + 3 x 4 = gives 20). Percent takes the
// number on display as a percentage: of the number before it for + and - (200 + 10 % gives
// 220), a hundredth for x and / (200 x 10 % gives 20) and alone. Dividing by zero shows
// "Error" until Clear or a digit starts again.
#pragma once

#include <string>

namespace qvocx {

class Calculator {
 public:
  enum class Op { none, add, subtract, multiply, divide };

  void digit(int d);  // 0 to 9
  void point();
  void op(Op next);
  void equals();
  void percent();
  void change_sign();
  void clear();
  void backspace();

  // The text on display: the number in up to 15 significant digits, "-" for a negative
  // one, as keyed while it is being keyed ("12." after 1, 2, point); "Error" after a
  // division by zero.
  const std::string& display() const { return display_; }
  // The number on display; 0 in the error state.
  double value() const;
  bool error() const { return error_; }

 private:
  void show(double number);
  void apply();

  std::string display_ = "0";
  double accumulator_ = 0;
  Op pending_ = Op::none;
  bool fresh_ = true;  // the next digit starts a new number
  bool error_ = false;
};

}  // namespace qvocx
