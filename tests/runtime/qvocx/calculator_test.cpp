// The calculator's arithmetic, key by key.
#include "runtime/qvocx/calculator.h"

#include <gtest/gtest.h>

using qvocx::Calculator;

namespace {

// Keys as one text: digits, ".", "+-x/", "=", "%", "s" (change of sign), "C", "<" (back).
std::string run(const std::string& keys) {
  Calculator c;
  for (const char k : keys) {
    if (k >= '0' && k <= '9')
      c.digit(k - '0');
    else if (k == '.')
      c.point();
    else if (k == '+')
      c.op(Calculator::Op::add);
    else if (k == '-')
      c.op(Calculator::Op::subtract);
    else if (k == 'x')
      c.op(Calculator::Op::multiply);
    else if (k == '/')
      c.op(Calculator::Op::divide);
    else if (k == '=')
      c.equals();
    else if (k == '%')
      c.percent();
    else if (k == 's')
      c.change_sign();
    else if (k == 'C')
      c.clear();
    else if (k == '<')
      c.backspace();
  }
  return c.display();
}

}  // namespace

TEST(Calculator, WorksAsAPocketCalculator) {
  const struct {
    const char* keys;
    const char* display;
  } rows[] = {
      {"", "0"},
      {"12", "12"},
      {"007", "7"},
      {"1.5", "1.5"},
      {"1..5", "1.5"},
      {".5", "0.5"},
      {"12+3=", "15"},
      {"2+3x4=", "20"},  // left to right, as keyed
      {"2+3x", "5"},     // an operator shows the result so far
      {"10-4-3=", "3"},
      {"7/2=", "3.5"},
      {"1/3=", "0.333333333333333"},
      {"0.1+0.2=", "0.3"},
      {"5s", "-5"},
      {"5ss", "5"},
      {"0s", "0"},
      {"5s+2=", "-3"},
      {"9-2=s", "-7"},
      {"200+10%", "220"},  // a percentage of the number before
      {"200-10%", "180"},
      {"200x10%", "20"},
      {"50%", "0.5"},
      {"5+=", "10"},    // the number on display is the operand
      {"12+3=4", "4"},  // a digit after a result starts anew
      {"123<", "12"},
      {"1<", "0"},
      {"12+3C", "0"},
      {"12+3C4=", "4"},
      {"5/0=", "Error"},
      {"5/0=7+1=", "8"},  // a digit after the error starts again
      {"5/0=+", "Error"},
      {"9999999999999999", "999999999999999"},  // 15 digits at most
      {"999999999999999x10=", "Error"},
  };
  for (const auto& row : rows) EXPECT_EQ(run(row.keys), row.display) << row.keys;
  Calculator c;
  c.digit(4);
  c.op(Calculator::Op::divide);
  c.digit(0);
  c.equals();
  EXPECT_TRUE(c.error());
  EXPECT_EQ(c.value(), 0);
}
