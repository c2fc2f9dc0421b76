/*
 * The tests format one date and time under many combinations of lengths, clock, order and
 * separator. Arguments left out fall back on defaults, some of them global: the date order in
 * values and the hours setting in shared(). The fixture therefore sets the date order before each
 * test and puts both globals back afterwards.
 */
#include "runtime/dates/qvdtttoc.h"

#include <gtest/gtest.h>

#include "startup/ground/shared.h"

using values::Date;
using values::DateOrder;
using values::DateTime;

namespace {

// These are values of the clock argument. The test of the global clock shows that 2 also gives the
// 24-hour clock, even when the global setting is 12.
constexpr int kTwelve = 1;
constexpr int kTwentyFour = 0;

class Qvdtttoc : public ::testing::Test {
 protected:
  void SetUp() override { values::set_date_order(DateOrder::british); }
  // Both settings outlive the test, so without this a 12-hour clock or a British order would leak
  // into later tests.
  void TearDown() override {
    values::set_date_order(DateOrder::american);
    shared().qv_hours = 24;
  }
  const DateTime christmas_{{2023, 12, 25}, 15, 4, 5};
};

TEST_F(Qvdtttoc, ShapesTheTextByDateLengthTimeLengthOrderAndSeparator) {
  struct Case {
    std::optional<int> date_length, time_length, order;
    std::optional<std::string> separator;
    const char* text;
  };
  const std::nullopt_t none = std::nullopt;
  // A date length of 0 drops the date, yet 0 for both lengths gives the full text. Order 5 gives
  // the time alone. Length 6 gives no date without an order, but a full one with order 3. A time
  // length of 0 keeps the blank after the date, and 3 stands for the AM/PM mark alone, which is
  // empty on the 24-hour clock.
  const Case cases[] = {
      {10, 8, none, "/", "25/12/2023 15:04:05"},
      {none, none, none, none, "25/12/2023 15:04:05"},
      {0, 5, none, "/", "15:04"},
      {10, 5, 0, "-", "2023-12-25 15:04"},
      {0, 0, none, "/", "25/12/2023 15:04:05"},
      {10, 8, 5, "/", "15:04:05"},
      {6, 8, none, "/", "15:04:05"},
      {6, 8, 3, "/", "25/12/2023 15:04:05"},
      {8, 2, none, "/", "25/12/23 15"},
      {8, 8, 1, ".", "23.12.25 15:04:05"},
      {10, 8, 2, "/", "12/25/2023 15:04:05"},
      {4, 8, 0, "", "20231225 15:04:05"},
      {8, 0, none, "/", "25/12/23 "},
      {0, 3, none, "/", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qvdtttoc(christmas_, c.date_length, c.time_length, kTwentyFour, c.order, c.separator), c.text)
        << c.date_length.value_or(-1) << " " << c.time_length.value_or(-1) << " " << c.order.value_or(-1);
}

TEST_F(Qvdtttoc, FollowsTheGlobalDateOrderWhenNoOrderIsGiven) {
  values::set_date_order(DateOrder::american);
  EXPECT_EQ(qvdtttoc(christmas_, 10, 5, kTwentyFour), "12/25/2023 15:04");
  EXPECT_EQ(qvdtttoc(christmas_, 8, 5, kTwentyFour), "12/25/23 15:04");
  EXPECT_EQ(qvdtttoc(christmas_, 10, 5, kTwentyFour, 3), "25/12/2023 15:04");
}

TEST_F(Qvdtttoc, TheTwelveHourClockPutsNoonAfterMidnight) {
  struct Case {
    int hour;
    const char* text;
  };
  // Hours 0 and 12 are both written as 12 and differ only in the mark; 13 becomes 01.
  const Case cases[] = {{0, "12:30AM"},  {1, "01:30AM"},  {11, "11:30AM"},
                        {12, "12:30PM"}, {13, "01:30PM"}, {23, "11:30PM"}};
  for (const Case& c : cases)
    EXPECT_EQ(qvdtttoc(DateTime{{2023, 1, 2}, c.hour, 30, 0}, 0, 5, kTwelve), c.text) << c.hour;
  EXPECT_EQ(qvdtttoc(christmas_, 10, 8, kTwelve), "25/12/2023 03:04:05PM");
  EXPECT_EQ(qvdtttoc(christmas_, 10, 3, kTwelve), "25/12/2023 PM");
}

TEST_F(Qvdtttoc, TheGlobalClockDecidesWhenNoClockIsGiven) {
  EXPECT_EQ(qvdtttoc(christmas_, 0, 5), "15:04");
  shared().qv_hours = 12;
  EXPECT_EQ(qvdtttoc(christmas_, 0, 5), "03:04PM");
  EXPECT_EQ(qvdtttoc(christmas_, 0, 5, 2), "15:04");
}

TEST_F(Qvdtttoc, ADateIsMidnightAndEmptyOrOtherValuesGiveNothing) {
  EXPECT_EQ(qvdtttoc(Date{2024, 2, 29}), "29/02/2024 00:00:00");
  // Year 987 keeps its last two digits at length 8 and is filled with a blank to four places at
  // length 10.
  EXPECT_EQ(qvdtttoc(Date{987, 6, 5}, 8, 2, kTwentyFour, 0), "87/06/05 00");
  EXPECT_EQ(qvdtttoc(Date{987, 6, 5}, 10, 2, kTwentyFour, 0), " 987/06/05 00");
  EXPECT_EQ(qvdtttoc(Date{}), "");
  EXPECT_EQ(qvdtttoc(DateTime{}), "");
  EXPECT_EQ(qvdtttoc(std::string("25/12/2023")), "");
  EXPECT_EQ(qvdtttoc(5.0), "");
}

TEST(QVStr2, WritesTwoDigits) {
  EXPECT_EQ(QVStr2(0), "00");
  EXPECT_EQ(QVStr2(7), "07");
  EXPECT_EQ(QVStr2(42), "42");
}

}  // namespace
