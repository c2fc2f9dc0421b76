/*
 * Does the work on values for the expression parser: the logical, comparison and arithmetic
 * operators, and the functions that call_function() finds by name in one constant table. The
 * operators give null for a null operand, except where a logical one is already decided by its
 * other side. A function first checks its argument count, then takes its arguments through
 * number(), text(), whole() or date_part(), which raise an error on a wrong type. Dates are
 * compared and moved as day counts and date-times as seconds, through days_of() and date_of().
 * Apart from the clock, results depend on the operands alone.
 */
#include "platform/names/expression_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string_view>

#include "platform/desktop/clock.h"
#include "platform/desktop/errors.h"
#include "platform/values/text.h"
#include "platform/values/values.h"

namespace names {
namespace {

using Args = std::vector<Value>;

[[noreturn]] void mismatch() { desktop::raise(expression_error::kTypeMismatch, "Operator/operand type mismatch."); }
[[noreturn]] void bad_arguments() {
  desktop::raise(expression_error::kBadArguments, "Function argument value, type, or count is invalid.");
}

// Functions that accept null must test for it with this before they call number(), text() or
// date_part(), which refuse null like a wrong type.
bool is_null(const Value& v) { return std::holds_alternative<Null>(v); }

// A number that no longer is one (an overflow) is an error, not a result.
double finite(double n) {
  // The test catches NaN as well as infinity, so (-8)^0.5 ends here too.
  if (!std::isfinite(n)) desktop::raise(expression_error::kNumericOverflow, "Numeric overflow. Data was lost.");
  return n;
}

// Days since 1 January 1970 of a civil date, and back (proleptic Gregorian calendar).
long days_of(const values::Date& d) {
  // Years are counted from 1 March, which puts the leap day last; January and February belong to
  // the year before. 1 January 1970 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
  // 146097 + 135080 - 719468 is 0.
  const int y = d.month <= 2 ? d.year - 1 : d.year;
  // An era is 400 years, or 146097 days. C++ division rounds toward zero, so negative years are
  // shifted first to round down.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
values::Date date_of(long z) {
  // Undoes days_of() step by step. For day 0, doe is 135080, yoe 369, doy 306 and mp 10 (months
  // since March), which gives day 1, month 1 and, with the 1 added back for January and February,
  // the year 1970.
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}
double seconds_of(const values::DateTime& t) {
  // The calendar's own time with no time zone, so each day has 86400 seconds. The factor is a
  // double, which makes the whole sum one.
  return days_of(t.date) * 86400.0 + t.hour * 3600 + t.minute * 60 + t.second;
}
values::DateTime datetime_of(double seconds) {
  const long s = std::lround(seconds);
  long days = s / 86400;
  long rest = s % 86400;
  // Division toward zero leaves a negative rest for times before 1970. Second -1 gives day 0 and
  // rest -1, corrected to day -1 and rest 86399: 31 December 1969, 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  return {date_of(days), static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

double number(const Value& v) {
  if (const auto* n = std::get_if<double>(&v)) return *n;
  bad_arguments();
}
const std::string& text(const Value& v) {
  if (const auto* t = std::get_if<std::string>(&v)) return *t;
  bad_arguments();
}
// Rounds down, not toward zero: 2.9 counts as 2, but -0.5 counts as -1 and so fails the functions
// that refuse negative numbers.
int whole(const Value& v) { return static_cast<int>(std::floor(number(v))); }
// The date of a date or date-time argument.
values::Date date_part(const Value& v) {
  if (const auto* d = std::get_if<values::Date>(&v)) return *d;
  if (const auto* t = std::get_if<values::DateTime>(&v)) return t->date;
  bad_arguments();
}
void count(const Args& a, std::size_t low, std::size_t high) {
  if (a.size() < low || a.size() > high) bad_arguments();
}

// -1, 0 or 1; the values are of one type and not null.
int order(const Value& a, const Value& b) {
  // A date and a date-time are different types here and do not compare. Two nulls would pass this
  // test and raise the same error at the end, so callers sort nulls out first.
  if (a.index() != b.index()) mismatch();
  if (const auto* x = std::get_if<double>(&a)) {
    const double y = std::get<double>(b);
    return *x < y ? -1 : *x > y ? 1 : 0;
  }
  if (const auto* x = std::get_if<std::string>(&a)) {
    const int c = x->compare(std::get<std::string>(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (const auto* x = std::get_if<bool>(&a)) return int(*x) - int(std::get<bool>(b));
  if (const auto* x = std::get_if<values::Date>(&a)) {
    const long p = x->empty() ? -1000000000L : days_of(*x);
    const auto& yd = std::get<values::Date>(b);
    const long q = yd.empty() ? -1000000000L : days_of(yd);
    return p < q ? -1 : p > q ? 1 : 0;
  }
  if (const auto* x = std::get_if<values::DateTime>(&a)) {
    const double p = x->empty() ? -1e18 : seconds_of(*x);
    const auto& yt = std::get<values::DateTime>(b);
    const double q = yt.empty() ? -1e18 : seconds_of(yt);
    return p < q ? -1 : p > q ? 1 : 0;
  }
  mismatch();
}

std::string str(double n, int width, int decimals) {
  if (width < 1 || width > 255 || decimals < 0) bad_arguments();
  // The decimals are cut so that a digit and the point still fit: STR(1.5, 3, 5) is written with
  // one decimal.
  return values::number_to_text(n, width, std::min(decimals, std::max(width - 2, 0)));
}

double val(const std::string& t) { return values::leading_number(values::alltrim(t)); }

// The clock's time on the machine's calendar.
values::DateTime local_now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(desktop::clock().now());
  std::tm tm{};
  localtime_r(&t, &tm);
  return {{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

using Function = Value (*)(const Args&);

// Built on the first call and constant afterwards. The keys are upper case and found only by exact
// match. IIF has no entry because the functions here get arguments already evaluated, while the
// parser must skip one of its branches.
const std::map<std::string, Function, std::less<>>& functions() {
  static const std::map<std::string, Function, std::less<>> table = {
      {"ALLTRIM",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return values::alltrim(text(a[0]));
       }},
      {"LTRIM",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return values::ltrim(text(a[0]));
       }},
      {"RTRIM",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return values::rtrim(text(a[0]));
       }},
      {"TRIM",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return values::rtrim(text(a[0]));
       }},
      {"UPPER",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return values::upper(text(a[0]));
       }},
      {"LOWER",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return values::lower(text(a[0]));
       }},
      {"LEN",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return double(text(a[0]).size());
       }},
      {"LEFT",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         // A negative count gives an empty text, and substr() itself stops at the end when the
         // count is too large.
         return text(a[0]).substr(0, std::max(whole(a[1]), 0));
       }},
      {"RIGHT",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         const std::string& t = text(a[0]);
         // The count is limited to the text's length, or the unsigned subtraction below would
         // wrap.
         const std::size_t n = std::min<std::size_t>(std::max(whole(a[1]), 0), t.size());
         return t.substr(t.size() - n);
       }},
      {"SUBSTR",
       [](const Args& a) -> Value {
         count(a, 2, 3);
         const std::string& t = text(a[0]);
         const int from = whole(a[1]);
         if (from < 1) bad_arguments();
         // Positions count from 1. A start past the end gives an empty text; without this return
         // substr() could throw std::out_of_range.
         if (static_cast<std::size_t>(from) > t.size()) return std::string();
         // With no length given, the whole text's length is used and substr() stops at the end:
         // SUBSTR("abc", 2) asks for 3 characters from the second and gives "bc".
         const int n = a.size() == 3 ? whole(a[2]) : static_cast<int>(t.size());
         if (n < 0) bad_arguments();
         return t.substr(from - 1, n);
       }},
      {"AT",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         // The text sought is the first argument and the text searched the second: AT("b", "abc")
         // is 2. find() reports an empty text at position 0, so that case is turned into "not
         // found" below.
         const std::size_t at = text(a[1]).find(text(a[0]));
         return text(a[0]).empty() || at == std::string::npos ? 0.0 : double(at + 1);
       }},
      {"SPACE",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         const int n = whole(a[0]);
         if (n < 0 || n > 16777184) bad_arguments();
         return std::string(n, ' ');
       }},
      {"REPLICATE",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         const int n = whole(a[1]);
         // The sign is tested first, since the product is unsigned and a negative n would become
         // huge. The limit applies to the length of the result, as in SPACE.
         if (n < 0 || text(a[0]).size() * n > 16777184) bad_arguments();
         std::string out;
         for (int i = 0; i < n; ++i) out += text(a[0]);
         return out;
       }},
      {"PADL",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         const int n = whole(a[1]);
         if (n < 0) bad_arguments();
         const std::string& t = text(a[0]);
         // A text longer than n keeps its left end: PADL("abcdef", 3) is "abc".
         return t.size() >= static_cast<std::size_t>(n) ? t.substr(0, n) : values::pad_left(t, n);
       }},
      {"PADR",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         const int n = whole(a[1]);
         if (n < 0) bad_arguments();
         return values::pad_right(text(a[0]), n);
       }},
      {"STR",
       [](const Args& a) -> Value {
         count(a, 1, 3);
         return str(number(a[0]), a.size() > 1 ? whole(a[1]) : 10, a.size() > 2 ? whole(a[2]) : 0);
       }},
      {"VAL",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return val(text(a[0]));
       }},
      {"INT",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         // Toward zero, so INT(-2.5) is -2, where whole() would give -3.
         return std::trunc(number(a[0]));
       }},
      {"ROUND",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         // Negative places round to the left of the point: ROUND(1234, -2) scales by 0.01 to
         // 12.34, rounds to 12 and gives 1200. Halves go away from zero.
         const double scale = std::pow(10.0, whole(a[1]));
         return std::round(number(a[0]) * scale) / scale;
       }},
      {"ABS",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return std::fabs(number(a[0]));
       }},
      {"MOD",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         return arithmetic('%', a[0], a[1]);
       }},
      {"MAX",
       [](const Args& a) -> Value {
         if (a.size() < 2) bad_arguments();
         Value best = a[0];
         // The loop starts at a[0] again so that a null there is found before order() sees it. A
         // null met later makes the result null too.
         for (const Value& v : a) {
           if (is_null(v)) return Null{};
           if (order(v, best) > 0) best = v;
         }
         return best;
       }},
      {"MIN",
       [](const Args& a) -> Value {
         if (a.size() < 2) bad_arguments();
         Value best = a[0];
         for (const Value& v : a) {
           if (is_null(v)) return Null{};
           if (order(v, best) < 0) best = v;
         }
         return best;
       }},
      {"EMPTY",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return is_empty(a[0]);
       }},
      {"ISNULL",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return is_null(a[0]);
       }},
      {"NVL",
       [](const Args& a) -> Value {
         count(a, 2, 2);
         return is_null(a[0]) ? a[1] : a[0];
       }},
      {"BETWEEN",
       [](const Args& a) -> Value {
         count(a, 3, 3);
         if (is_null(a[0]) || is_null(a[1]) || is_null(a[2])) return Null{};
         return order(a[0], a[1]) >= 0 && order(a[0], a[2]) <= 0;
       }},
      {"INLIST",
       [](const Args& a) -> Value {
         if (a.size() < 2) bad_arguments();
         for (std::size_t i = 1; i < a.size(); ++i)
           if (!is_null(a[i]) && !is_null(a[0]) && std::get<bool>(compare(Compare::equal, a[0], a[i]))) return true;
         return false;
       }},
      {"CHR",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         const int c = whole(a[0]);
         if (c < 0 || c > 255) bad_arguments();
         return std::string(1, static_cast<char>(c));
       }},
      {"ASC",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         const std::string& t = text(a[0]);
         // Read as unsigned, so characters above 127 give their code as CHR takes it and not a
         // negative number.
         return t.empty() ? 0.0 : double(static_cast<unsigned char>(t[0]));
       }},
      {"DTOS",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         const values::Date day = date_part(a[0]);
         // Eight blanks keep the width of yyyymmdd, and as text they sort before the real dates.
         if (day.empty()) return std::string(8, ' ');
         char out[16];
         std::snprintf(out, sizeof out, "%04d%02d%02d", day.year, day.month, day.day);
         return std::string(out);
       }},
      {"DTOC",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return values::date_to_text(date_part(a[0]));
       }},
      {"YEAR",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return double(date_part(a[0]).year);
       }},
      {"MONTH",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return double(date_part(a[0]).month);
       }},
      {"DAY",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return double(date_part(a[0]).day);
       }},
      {"DATE",
       [](const Args& a) -> Value {
         count(a, 0, 0);
         return local_now().date;
       }},
      {"DATETIME",
       [](const Args& a) -> Value {
         count(a, 0, 0);
         return local_now();
       }},
      {"VARTYPE",
       [](const Args& a) -> Value {
         count(a, 1, 1);
         return std::string(type_letter(a[0]));
       }},
  };
  return table;
}

}  // namespace

bool valid_date(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  // A day the month does not have comes back as another date: 30 February 2026 returns as 2 March.
  // The range test above must come first, as the day formula expects a month from 1 to 12.
  const values::Date back = date_of(days_of({y, m, d}));
  return back.day == d && back.month == m;
}

Value logical_and(const Value& a, const Value& b) {
  // Types are checked before anything is decided, so .F. with a number is an error here. The
  // parser does not get this far when its left operand is false, as it skips the right one.
  if ((!is_null(a) && !std::holds_alternative<bool>(a)) || (!is_null(b) && !std::holds_alternative<bool>(b)))
    mismatch();
  // False wins over null: .NULL. AND .F. is false, while .NULL. AND .T. is null.
  if ((std::holds_alternative<bool>(a) && !std::get<bool>(a)) ||
      (std::holds_alternative<bool>(b) && !std::get<bool>(b)))
    return false;
  if (is_null(a) || is_null(b)) return Null{};
  return true;
}

Value logical_or(const Value& a, const Value& b) {
  if ((!is_null(a) && !std::holds_alternative<bool>(a)) || (!is_null(b) && !std::holds_alternative<bool>(b)))
    mismatch();
  // The mirror of logical_and(): true wins over null, and null wins over false.
  if ((std::holds_alternative<bool>(a) && std::get<bool>(a)) || (std::holds_alternative<bool>(b) && std::get<bool>(b)))
    return true;
  if (is_null(a) || is_null(b)) return Null{};
  return false;
}

Value compare(Compare op, const Value& a, const Value& b) {
  // Null is handled before the types are compared, so null against a value of another type gives
  // null and no error.
  if (is_null(a) || is_null(b)) return Null{};
  if (op == Compare::contained) {
    if (!std::holds_alternative<std::string>(a) || !std::holds_alternative<std::string>(b)) mismatch();
    // a is the text sought and b the one searched. An empty a is contained in b, unlike in AT,
    // which reports it as not found.
    return std::get<std::string>(b).find(std::get<std::string>(a)) != std::string::npos;
  }
  if (a.index() != b.index()) mismatch();
  if (const auto* x = std::get_if<std::string>(&a)) {
    const std::string& y = std::get<std::string>(b);
    // These three have rules of their own for texts; the remaining operators go on to order(),
    // which compares the whole texts byte by byte. "abc" = "ab" is therefore true, and so is "abc"
    // > "ab".
    if (op == Compare::equal) return values::prefix_equals(*x, y);
    if (op == Compare::not_equal) return !values::prefix_equals(*x, y);
    if (op == Compare::exact) return values::rtrim(*x) == values::rtrim(y);
  }
  const int c = order(a, b);
  switch (op) {
    case Compare::equal:
    case Compare::exact: return c == 0;
    case Compare::not_equal: return c != 0;
    case Compare::less: return c < 0;
    case Compare::less_equal: return c <= 0;
    case Compare::greater: return c > 0;
    case Compare::greater_equal: return c >= 0;
    case Compare::contained: break;
  }
  mismatch();
}

Value add(const Value& a, const Value& b) {
  if (is_null(a) || is_null(b)) return Null{};
  if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b))
    return finite(std::get<double>(a) + std::get<double>(b));
  if (std::holds_alternative<std::string>(a) && std::holds_alternative<std::string>(b))
    return std::get<std::string>(a) + std::get<std::string>(b);
  const Value* date = &a;
  const Value* days = &b;
  // Puts the number second, so 7 + date works like date + 7. Two operands with no number between
  // them fail the next test.
  if (std::holds_alternative<double>(a)) std::swap(date, days);
  if (!std::holds_alternative<double>(*days)) mismatch();
  const double n = std::get<double>(*days);
  if (const auto* d = std::get_if<values::Date>(date)) {
    // An empty date stays empty whatever is added to it.
    if (d->empty()) return *d;
    // Whole days are added, and a fraction is rounded first: {^2026-12-26} + 7 is 2 January 2027.
    // For a date-time the number counts seconds.
    return date_of(days_of(*d) + std::lround(n));
  }
  if (const auto* t = std::get_if<values::DateTime>(date)) {
    if (t->empty()) return *t;
    return datetime_of(seconds_of(*t) + n);
  }
  mismatch();
}

Value subtract(const Value& a, const Value& b) {
  if (is_null(a) || is_null(b)) return Null{};
  if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b))
    return finite(std::get<double>(a) - std::get<double>(b));
  if (std::holds_alternative<std::string>(a) && std::holds_alternative<std::string>(b)) {
    const std::string& x = std::get<std::string>(a);
    const std::string trimmed = values::rtrim(x);
    // Moves the trailing blanks of the left text to the end, keeping the total length: "ab  " -
    // "cd" is "abcd  ".
    return trimmed + std::get<std::string>(b) + std::string(x.size() - trimmed.size(), ' ');
  }
  // Taking a number from a date or date-time is adding its negative; add() raises the mismatch for
  // other types on the left.
  if (const auto* n = std::get_if<double>(&b)) return add(a, -*n);
  if (std::holds_alternative<values::Date>(a) && std::holds_alternative<values::Date>(b)) {
    const auto& x = std::get<values::Date>(a);
    const auto& y = std::get<values::Date>(b);
    // A difference with an empty date is 0, as there is no day count to subtract. Two dates differ
    // in days, two date-times in seconds.
    if (x.empty() || y.empty()) return 0.0;
    return double(days_of(x) - days_of(y));
  }
  if (std::holds_alternative<values::DateTime>(a) && std::holds_alternative<values::DateTime>(b)) {
    const auto& x = std::get<values::DateTime>(a);
    const auto& y = std::get<values::DateTime>(b);
    if (x.empty() || y.empty()) return 0.0;
    return seconds_of(x) - seconds_of(y);
  }
  mismatch();
}

Value arithmetic(char op, const Value& a, const Value& b) {
  if (is_null(a) || is_null(b)) return Null{};
  if (!std::holds_alternative<double>(a) || !std::holds_alternative<double>(b)) mismatch();
  const double x = std::get<double>(a);
  const double y = std::get<double>(b);
  switch (op) {
    case '*': return finite(x * y);
    case '^': return finite(std::pow(x, y));
    case '/':
      // Tested before dividing, so that a zero divisor has its own error and does not end as an
      // overflow in finite().
      if (y == 0) desktop::raise(expression_error::kDivisionByZero, "Division by zero.");
      return finite(x / y);
    case '%': {
      if (y == 0) desktop::raise(expression_error::kDivisionByZero, "Division by zero.");
      const double r = std::fmod(x, y);
      // fmod() gives the sign of the dividend: -7 % 3 starts as -1 and becomes 2, and 7 % -3
      // starts as 1 and becomes -2. A zero rest is left alone, or it would turn into the divisor.
      return r != 0 && ((r < 0) != (y < 0)) ? r + y : r;  // the sign of the divisor, as MOD has it
    }
    default: mismatch();
  }
}

// fn must already be in upper case, as the parser passes it. A name not in the table is reported
// as a missing program file.
Value call_function(const std::string& fn, const std::vector<Value>& args) {
  const auto& table = functions();
  const auto it = table.find(fn);
  if (it == table.end())
    desktop::raise(expression_error::kNotFile, "File '" + values::lower(fn) + ".prg' does not exist.");
  return it->second(args);
}

}  // namespace names
