/*
 * The tests move dates by months or years and find month ends, comparing results as plain texts. A
 * day that the target month lacks is cut back to that month's last day, an empty date stays empty,
 * and a result outside years 1 to 9999 raises a runtime error.
 */
#include "runtime/dates/month_shift.h"

#include <gtest/gtest.h>

#include "platform/desktop/errors.h"

using values::Date;

namespace {

// Nothing is padded with zeros, so expected texts read "2025-2-28". A failed comparison then
// prints readable dates.
std::string text(const Date& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

TEST(MonthShift, HoldsTheDayInsideTheTargetMonth) {
  struct Case {
    Date from;
    int months;
    Date to;
  };
  // Months carry over into years both ways: November 2023 plus 14 is January 2025, and January
  // 2023 minus 13 is December 2021. The last row moves 119987 months, the furthest a date can go
  // from January of year 1.
  const Case cases[] = {
      {{2024, 1, 31}, 1, {2024, 2, 29}},          {{2023, 3, 31}, -1, {2023, 2, 28}},
      {{2023, 11, 15}, 14, {2025, 1, 15}},        {{2023, 1, 15}, -13, {2021, 12, 15}},
      {{2023, 5, 31}, 1, {2023, 6, 30}},          {{2023, 12, 31}, 0, {2023, 12, 31}},
      {{2023, 1, 1}, -1, {2022, 12, 1}},          {{2023, 1, 31}, -24, {2021, 1, 31}},
      {{1, 1, 1}, 12 * 9998 + 11, {9999, 12, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(qvfaddmt(c.from, c.months)), text(c.to)) << text(c.from) << " " << c.months;
}

TEST(MonthShift, YearsMoveOnlyTheTwentyNinthOfFebruary) {
  EXPECT_EQ(text(qvfaddyr({2024, 2, 29}, 1)), "2025-2-28");
  EXPECT_EQ(text(qvfaddyr({2024, 2, 29}, 4)), "2028-2-29");
  EXPECT_EQ(text(qvfaddyr({2024, 2, 29}, -100)), "1924-2-29");
  // The shift is -2022, which lands on year 1, the lowest allowed.
  EXPECT_EQ(text(qvfaddyr({2023, 3, 31}, -2023 + 1)), "1-3-31");
}

TEST(MonthShift, TheLastDayOfTheMonth) {
  EXPECT_EQ(text(qvfeom({2024, 2, 10})), "2024-2-29");
  // 1900 is divisible by 100 but not by 400, so it has no 29 February.
  EXPECT_EQ(text(qvfeom({1900, 2, 1})), "1900-2-28");
  EXPECT_EQ(text(qvfeom({2023, 4, 30})), "2023-4-30");
  EXPECT_EQ(text(qvfeom({9999, 12, 5})), "9999-12-31");
}

TEST(MonthShift, AnEmptyDateComesBackEmpty) {
  EXPECT_TRUE(qvfeom({}).empty());
  EXPECT_TRUE(qvfaddmt({}, 3).empty());
  EXPECT_TRUE(qvfaddyr({}, -3).empty());
}

TEST(MonthShift, LeavingTheYearsOneTo9999IsARuntimeErrorNamingTheOperation) {
  struct Case {
    const char* operation;
    // Lambdas without captures convert to this pointer, which delays each failing call until it
    // runs inside the try block.
    Date (*shift)();
  };
  const Case cases[] = {
      {"qvfaddmt",
       [] {
         return qvfaddmt({9999, 12, 1}, 1);
       }},
      {"qvfaddmt",
       [] {
         return qvfaddmt({1, 1, 31}, -1);
       }},
      {"qvfaddyr",
       [] {
         return qvfaddyr({9999, 1, 1}, 1);
       }},
      {"qvfaddyr",
       [] {
         return qvfaddyr({5, 1, 1}, -5);
       }},
  };
  for (const Case& c : cases) {
    try {
      c.shift();
      ADD_FAILURE() << c.operation << " did not fail";
    } catch (const desktop::RuntimeError& e) {
      EXPECT_EQ(e.number(), desktop::error::kInvalidDate);
      EXPECT_NE(e.message().find(c.operation), std::string::npos) << e.message();
    }
  }
}

}  // namespace
