// The operators and the fixed list of functions of the expression evaluator (expression.h).
#pragma once

#include <string>
#include <vector>

#include "platform/names/value.h"

namespace names {

namespace expression_error {
inline constexpr int kNotFile = 1;  // a function that is not in the list
inline constexpr int kSyntax = 10;
inline constexpr int kBadArguments = 11;
inline constexpr int kNotFound = 12;
inline constexpr int kNumericOverflow = 39;
inline constexpr int kTypeMismatch = 107;
inline constexpr int kDivisionByZero = 1307;
inline constexpr int kTooComplex = 1821;
}  // namespace expression_error

enum class Compare { equal, exact, not_equal, less, less_equal, greater, greater_equal, contained };

Value logical_and(const Value& a, const Value& b);
Value logical_or(const Value& a, const Value& b);
// A comparison of two values of one type (null on either side gives null).
Value compare(Compare op, const Value& a, const Value& b);
// + and -: numbers, texts (for -, the left text's trailing blanks go to the end of the
// result), a date or date-time and a number of days or seconds, two dates.
Value add(const Value& a, const Value& b);
Value subtract(const Value& a, const Value& b);
// * / % ^ of two numbers.
Value arithmetic(char op, const Value& a, const Value& b);
// Runs the function of the fixed list named fn (in upper case).
Value call_function(const std::string& fn, const std::vector<Value>& args);

bool valid_date(int year, int month, int day);

}  // namespace names
