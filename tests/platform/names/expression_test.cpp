// The expression evaluator: literals, operators, names, fields and the fixed functions;
// and what it refuses.
#include "platform/names/expression.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/desktop/clock.h"
#include "platform/desktop/errors.h"
#include "platform/names/variables.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "tests/support/work_dir.h"

using namespace names;

namespace {

// Turns a value into one text, so that a single table of rows can check both type and content: a
// string comes back in quotes, which tells "7" from the number 7.
std::string shown(const Value& v) {
  if (const auto* t = std::get_if<std::string>(&v)) return "\"" + *t + "\"";
  if (const auto* n = std::get_if<double>(&v)) return values::shortest_text(*n, 6);
  if (const auto* d = std::get_if<values::Date>(&v)) {
    char out[32];
    std::snprintf(out, sizeof out, "{^%04d-%02d-%02d}", d->year, d->month, d->day);
    return out;
  }
  return to_text(v);
}

// Gives the number of the error raised, or 0 when the text evaluates. An exception of another type
// is not caught and fails the test that called.
int error_of(std::string_view text, const Resolver& r = {}) {
  try {
    evaluate(text, r);
  } catch (const desktop::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

// Some rows fix rules that are easy to break. Powers group from the right, so 2 ^ 3 ^ 2 is 2 ^ 9 =
// 512, and they bind tighter than the sign, so -2 ^ 2 is -4. The remainder takes the divisor's
// sign: -7 % 3 is -7 + 9 = 2, and MOD(7, -3) is 7 - 9 = -2. With strings, = compares only up to
// the length of the right operand.
TEST(Expression, ComputesWhatTheTextSays) {
  values::set_decimal_point('.', ',');  // as the program's start-up sets it, whatever the user's locale
  Scope s;
  s.declare("n", 7.0);
  // The two trailing blanks matter: name - 'x' moves them behind the x, while ALLTRIM drops them.
  s.declare("name", std::string("Ana  "));
  const struct {
    const char* text;
    const char* value;
  } rows[] = {
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"2 ^ 3 ^ 2", "512"},
      {"2 ** 3", "8"},
      {"-2 ^ 2", "-4"},
      {"7 % 3", "1"},
      {"-7 % 3", "2"},
      {"MOD(7, -3)", "-2"},
      {"n * 2 - 4", "10"},
      {"m.n", "7"},
      {"'ab' + \"cd\" + [ef]", "\"abcdef\""},
      {"name - 'x'", "\"Anax  \""},
      {"ALLTRIM(name) + '!'", "\"Ana!\""},
      {"'abc' = 'ab'", ".T."},
      {"'ab' = 'abc'", ".F."},
      {"'abc' == 'ab'", ".F."},
      {"'abc  ' == 'abc'", ".T."},
      {"'abc' <> 'ab'", ".F."},
      {"'b' $ 'abc'", ".T."},
      {"1 < 2 AND 2 < 1", ".F."},
      {"1 < 2 .OR. 2 < 1", ".T."},
      {"NOT .T.", ".F."},
      {"!(1 = 1)", ".F."},
      {"1 != 2", ".T."},
      {".NULL. = 1", ".NULL."},
      {"{^2024-02-28} + 2", "{^2024-03-01}"},
      {"{^2024-03-01} - {^2024-02-28}", "2"},
      {"EMPTY({})", ".T."},
      {"IIF(n > 5, 'big', 'small')", "\"big\""},
      {"IIF(n > 50, 1/0, 3)", "3"},  // the branch not taken is not computed
      {".F. AND 1/0 = 1", ".F."},    // nor what follows a deciding operand
      {"STR(3.14159, 6, 2)", "\"  3.14\""},
      {"STR(12345, 3)", "\"***\""},
      {"VAL(' 12.5xyz')", "12.5"},
      {"SUBSTR('abcdef', 2, 3)", "\"bcd\""},
      {"SUBSTR('abc', 5)", "\"\""},
      {"LEFT('abc', 2) + RIGHT('abc', 1)", "\"abc\""},
      {"PADL('7', 3) + PADR('x', 2) + '|'", "\"  7x |\""},
      {"AT('c', 'abcabc')", "3"},
      {"LEN(SPACE(4))", "4"},
      {"MAX(3, 9, 4) + MIN(3, 9, 4)", "12"},
      {"ROUND(2.675, 1)", "2.7"},
      {"INT(-3.7)", "-3"},
      {"BETWEEN(5, 1, 9) AND INLIST('b', 'a', 'b')", ".T."},
      {"DTOS({^2026-12-26})", "\"20261226\""},
      {"VARTYPE(name) + VARTYPE(n) + VARTYPE(.NULL.)", "\"CNX\""},
      {"UPPER('aé') + LOWER('B')", "\"Aéb\""},
  };
  // The scope is not passed in: evaluate() finds n and name because s is still alive.
  for (const auto& row : rows) EXPECT_EQ(shown(evaluate(row.text)), row.value) << row.text;
}

TEST(Expression, AsksTheResolverFirstWithTheNameAsWritten) {
  std::vector<std::string> asked;
  const Resolver r = [&](std::string_view name) -> std::optional<Value> {
    asked.emplace_back(name);
    if (values::iequals(name, "thisform.txtName.Value")) return Value(std::string("Ana"));
    // No value means the resolver does not know the name, and the search goes on to the variables:
    // x is found in the scope, and 2 + 1 gives 3.
    return std::nullopt;
  };
  Scope s;
  s.declare("x", 2.0);
  EXPECT_EQ(std::get<std::string>(evaluate("thisform.txtName.Value + 'x'", r)), "Anax");
  EXPECT_EQ(std::get<double>(evaluate("x+1", r)), 3);
  // The dotted name arrives whole and in its own case, each name is asked for once, and the
  // literal 'x' is not asked for.
  EXPECT_EQ(asked, (std::vector<std::string>{"thisform.txtName.Value", "x"}));
}

TEST(Expression, ReadsFieldsOfTheSelectedTableAndByAlias) {
  testing_support::WorkDir dir;
  auto t = tables::Table::create("orders.dbf", {tables::text_field("client", 10), tables::number_field("total", 8, 2)});
  tables::use(std::move(t), "orders");
  // The table was moved into use(), so t is empty from here on and the rows go in through
  // current().
  tables::current()->append({{"client", std::string("ACME")}, {"total", 12.5}});
  Scope s;
  s.declare("total", 1.0);  // a field comes before a variable of the same name
  EXPECT_EQ(std::get<double>(evaluate("total * 2")), 25);
  EXPECT_EQ(std::get<double>(evaluate("m.total")), 1);
  EXPECT_TRUE(evaluate_condition("ALLTRIM(orders.client) == 'ACME' AND orders->total > 10"));
  // Selecting a free area leaves orders open but no longer current, so a bare field name stops
  // matching while the alias still works.
  tables::select(tables::select_free());
  EXPECT_EQ(std::get<double>(evaluate("total")), 1);  // no table selected: the variable
  EXPECT_EQ(error_of("orders.nofield"), desktop::error::kVariableNotFound);
  // Open tables belong to the whole program and not to this test, so they are closed before the
  // next one runs.
  tables::close_all();
}

TEST(Expression, RefusesWhatItDoesNotKnowWithThePlatformsNumbers) {
  const struct {
    const char* text;
    int error;
  } rows[] = {
      {"1 +", 10},
      {"(1", 10},
      {"'open", 10},
      {"1 2", 10},
      {"{^2026-02-30}", 10},
      {"nothing_here", 12},
      {"1 + 'a'", 107},
      {"NOT 1", 107},
      {"SUBSTR('a')", 11},
      {"SPACE(-1)", 11},
      {"1 / 0", 1307},
      {"2 ^ 99999", 39},
      {"10 ^ 300 * 10 ^ 300", 39},
      // No command, procedure or general evaluation is reachable through a text.
      {"EVALUATE('1')", 1},
      {"RUN('ls')", 1},
      {"EXECSCRIPT('x')", 1},
      {"thisform.Release()", 1},
  };
  // An expected number is never 0, so a text that evaluates without error fails its row. In the
  // last overflow row both factors fit a double, and only their product, 10 ^ 600, does not.
  for (const auto& row : rows) EXPECT_EQ(error_of(row.text), row.error) << row.text;
  // A text nested too deep is refused before it can exhaust the stack.
  EXPECT_EQ(error_of(std::string(100, '(') + "1" + std::string(100, ')')), 0);
  // Each text nests by a different route: parentheses, signs, negations and function calls. The
  // parentheses are left open, so the depth has to be refused before the missing ends could give
  // error 10.
  for (const std::string& deep :
       {std::string(100000, '(') + "1", std::string(100000, '-') + "1", std::string(50000, '!') + ".T.", [] {
          // The string constructor repeats a single character only, so the four-character call is
          // repeated by hand.
          std::string t;
          for (int i = 0; i < 5000; ++i) t += "ABS(";
          return t + "1";
        }()})
    EXPECT_EQ(error_of(deep), 1821) << deep.substr(0, 8);
}

TEST(Expression, TodayIsTheClocks) {
  // The test compares civil dates and times, so the zone is fixed to make the clock's 13:05 UTC
  // read as 13:05. tzset() makes the C library take up the new value.
  setenv("TZ", "UTC", 1);
  tzset();
  desktop::FixedClock clock(std::chrono::sys_days(std::chrono::year(2026) / 12 / 26) + std::chrono::hours(13) +
                            std::chrono::minutes(5));
  // Declared after the clock it refers to, so it is destroyed first.
  desktop::ScopedClock scoped(clock);
  // Six days after 26 December cross both the month and the year.
  EXPECT_EQ(shown(evaluate("DATE() + 6")), "{^2027-01-01}");
  EXPECT_EQ(std::get<values::DateTime>(evaluate("DATETIME()")), (values::DateTime{{2026, 12, 26}, 13, 5, 0}));
  EXPECT_EQ(error_of("DATE(1)"), 11);
}
