/*
 * Keeps a calculation as display text, an accumulator and one pending operation. Digits and the
 * point edit the text; an operator or equals reads it back as a number, folds it into the
 * accumulator and shows the result. The fresh flag separates a finished number from one being
 * keyed, and the error flag blocks the other keys until a digit, the point or clear resets the
 * state.
 */
#include "runtime/qvocx/calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/values/values.h"

namespace qvocx {
namespace {

constexpr std::size_t kMaxDigits = 15;

std::size_t digits_in(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) n += c >= '0' && c <= '9';
  return n;
}

}  // namespace

double Calculator::value() const { return error_ ? 0 : values::leading_number(display_); }

void Calculator::show(double number) {
  // 1e15 is the first whole number with 16 digits, one more than the display takes.
  if (!std::isfinite(number) || std::fabs(number) >= 1e15) {
    error_ = true;
    display_ = "Error";
    return;
  }
  display_ = values::shortest_text(number, static_cast<int>(kMaxDigits));
  if (display_ == "-0") display_ = "0";
}

void Calculator::digit(int d) {
  if (error_) clear();
  if (fresh_) {
    display_ = "0";
    fresh_ = false;
  }
  // Sign and point do not count towards the limit; a 16th digit is ignored.
  if (digits_in(display_) >= kMaxDigits) return;
  // Replaces a lone zero, so 0 then 7 reads 7, while "0." keeps its zero.
  if (display_ == "0") display_.clear();
  display_ += static_cast<char>('0' + d);
}

void Calculator::point() {
  if (error_) clear();
  if (fresh_) {
    display_ = "0";
    fresh_ = false;
  }
  if (display_.find('.') == std::string::npos) display_ += '.';
}

void Calculator::apply() {
  const double operand = value();
  switch (pending_) {
    // With nothing pending, the shown number becomes the left operand.
    case Op::none: accumulator_ = operand; break;
    case Op::add: accumulator_ += operand; break;
    case Op::subtract: accumulator_ -= operand; break;
    case Op::multiply: accumulator_ *= operand; break;
    case Op::divide:
      if (operand == 0) {
        error_ = true;
        display_ = "Error";
        return;
      }
      accumulator_ /= operand;
      break;
  }
  show(accumulator_);
}

void Calculator::op(Op next) {
  if (error_) return;
  // An operator keyed straight after another only replaces it: in 2 + x 3 = the second finds
  // fresh_ set, skips apply, and the result is 6.
  if (!fresh_ || pending_ == Op::none) apply();
  if (error_) return;
  pending_ = next;
  fresh_ = true;
}

void Calculator::equals() {
  if (error_) return;
  if (pending_ != Op::none) apply();
  pending_ = Op::none;
  fresh_ = true;
}

void Calculator::percent() {
  if (error_) return;
  const double shown = value();
  const bool of_before = pending_ == Op::add || pending_ == Op::subtract;
  // For 200 + 10 % this shows 20, and equals then adds it to the accumulator for 220.
  show(of_before ? accumulator_ * shown / 100 : shown / 100);
  fresh_ = true;
  if (pending_ == Op::none) return;
  // The percentage is the operand: the operation completes with it.
  fresh_ = false;
  equals();
}

void Calculator::change_sign() {
  if (error_ || value() == 0) return;
  if (display_[0] == '-')
    display_.erase(0, 1);
  else
    display_.insert(0, 1, '-');
}

void Calculator::clear() {
  display_ = "0";
  accumulator_ = 0;
  pending_ = Op::none;
  fresh_ = true;
  error_ = false;
}

void Calculator::backspace() {
  if (error_ || fresh_) return;
  display_.pop_back();
  // Deleting the only digit of "-5" leaves a bare sign, which also becomes 0.
  if (display_.empty() || display_ == "-") display_ = "0";
}

}  // namespace qvocx
