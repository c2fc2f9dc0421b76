// Date and date-time texts read back under the date order in force.
#include "platform/values/date_reading.h"

#include <gtest/gtest.h>

using namespace values;

namespace {

// The date order is one setting for the whole process. The guard reads it when it is made, so it
// must be declared before the first set_date_order(), and its destructor puts the order back
// however the test ends.
struct OrderGuard {
  DateOrder kept = date_order();
  ~OrderGuard() { set_date_order(kept); }
};

}  // namespace

TEST(DateReading, DatesInEitherOrderRealDaysOnly) {
  OrderGuard guard;
  // A text that fits no real day gives an empty Date, and the parts are never swapped to make it
  // fit: "12/13/2024" in British order means month 13 and stays empty. Blanks may pad a part, as
  // in " 5/ 3/2024". 1900 is no leap year, since it divides by 100 but not by 400; 2000 is one.
  struct Case {
    DateOrder order;
    const char* text;
    Date date;
  } cases[] = {
      {DateOrder::british, "31/12/2023", {2023, 12, 31}},
      {DateOrder::american, "12/31/2023", {2023, 12, 31}},
      {DateOrder::british, "31/12/23", {2023, 12, 31}},  // the pivot: 00 to 49 in this century
      {DateOrder::british, "01/01/49", {2049, 1, 1}},
      {DateOrder::british, "01/01/50", {1950, 1, 1}},   // 50 to 99 in the last one
      {DateOrder::british, "01/01/0100", {100, 1, 1}},  // four digits are the year itself
      {DateOrder::british, " 5/ 3/2024", {2024, 3, 5}},
      {DateOrder::british, "29/02/2024", {2024, 2, 29}},
      {DateOrder::british, "29/02/2023", {}},  // no such day
      {DateOrder::british, "31/02/2024", {}},
      {DateOrder::british, "31/04/2024", {}},
      {DateOrder::british, "12/13/2024", {}},
      {DateOrder::american, "31/12/2023", {}},
      {DateOrder::british, "  /  /    ", {}},
      {DateOrder::british, "", {}},
      {DateOrder::british, "1a/02/2024", {}},
      {DateOrder::british, "01/02", {}},
      {DateOrder::british, "01/02/2024/5", {}},
      {DateOrder::british, "29/02/1900", {}},
      {DateOrder::british, "29/02/2000", {2000, 2, 29}},
  };
  // The order is set in each round, because the cases mix both.
  for (const auto& c : cases) {
    set_date_order(c.order);
    EXPECT_EQ(text_to_date(c.text), c.date) << c.text;
  }
}

TEST(DateReading, TimesOnTheTwentyFourAndTwelveHourClocks) {
  OrderGuard guard;
  set_date_order(DateOrder::british);
  // Without AM or PM hours run from 0 to 23, with it from 1 to 12: 12:30AM is 0:30, 12:30PM stays
  // 12:30 and 01:05:09 pm is 13:05:09. A missing or blank time means midnight. One wrong part
  // empties the whole result, so "31/12/2023 24:00" loses its valid date too.
  struct Case {
    const char* text;
    DateTime time;
  } cases[] = {
      {"31/12/2023 10:30", {{2023, 12, 31}, 10, 30, 0}},
      {"31/12/2023 10:30:15", {{2023, 12, 31}, 10, 30, 15}},
      {"31/12/2023", {{2023, 12, 31}, 0, 0, 0}},
      {"31/12/2023   :  :  ", {{2023, 12, 31}, 0, 0, 0}},
      {"31/12/2023 12:30AM", {{2023, 12, 31}, 0, 30, 0}},
      {"31/12/2023 12:30PM", {{2023, 12, 31}, 12, 30, 0}},
      {"31/12/2023 01:05:09 pm", {{2023, 12, 31}, 13, 5, 9}},
      {"31/12/2023 11:59:59PM", {{2023, 12, 31}, 23, 59, 59}},
      {"31/12/2023 13:00PM", {}},  // no 13 on the 12-hour clock
      {"31/12/2023 00:30AM", {}},
      {"31/12/2023 24:00", {}},
      {"31/12/2023 10:60", {}},
      {"31/12/2023 10:30:60", {}},
      {"31/12/2023 10:30:00:00", {}},
      {"31/12/2023 1x:30", {}},
      {"31/12/2023 AM", {}},
      {"31/02/2023 10:30", {}},
      {"  /  /       10:30", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(text_to_datetime(c.text), c.time) << c.text;
}
