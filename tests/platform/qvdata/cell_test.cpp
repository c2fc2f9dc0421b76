// The library's values: their text forms and conversions.
#include "platform/qvdata/cell.h"

#include <gtest/gtest.h>

#include <climits>

using qvdata::Cell;
using qvdata::CellKind;

// A date alone also passes as a timestamp, but a text with a time is not a date. February 29
// separates the leap year 2024 from 2023, and trailing blanks are accepted.
TEST(Cell, DateAndDateTimeTextsAreParsedOnlyWhenValid) {
  struct Case {
    const char* text;
    bool date;
    bool timestamp;
  } cases[] = {{"2024-02-29", true, true},
               {"2023-02-29", false, false},
               {"0001-01-01", true, true},
               {"0001-01-01 10:30:00", false, true},
               {"2024-12-31 23:59:59.5", false, true},
               {"2024-13-01", false, false},
               {"2024-00-10", false, false},
               {"2024-1-10", false, false},
               {"2024-01-10   ", true, true},
               {"2024-01-10 24:00:00", false, false},
               {"2024-01-10 10:30", false, false},
               {"", false, false}};
  for (const auto& c : cases) {
    qvdata::DateValue d;
    qvdata::TimestampValue t;
    EXPECT_EQ(qvdata::parse_date(c.text, d), c.date) << c.text;
    EXPECT_EQ(qvdata::parse_timestamp(c.text, t), c.timestamp) << c.text;
  }
  qvdata::TimestampValue t;
  ASSERT_TRUE(qvdata::parse_timestamp("0999-12-31 23:59:58.25", t));
  // The fraction is held in billionths of a second, so ".25" becomes 250000000.
  EXPECT_EQ(t, (qvdata::TimestampValue{{999, 12, 31}, 23, 59, 58, 250000000}));
}

TEST(Cell, EachKindHasItsTextForm) {
  // The kind is set first and the value filled in afterwards: a date cell keeps its value in the
  // date part of timestamp.
  Cell date = Cell::of_text("", CellKind::date);
  date.timestamp.date = {99, 1, 2};
  Cell stamp = Cell::of_text("", CellKind::timestamp);
  stamp.timestamp = {{2024, 3, 4}, 5, 6, 7, 0};
  Cell fraction = stamp;
  // Trailing zeros are dropped in the text, giving ".12"; a fraction of zero leaves out the point
  // as well.
  fraction.timestamp.fraction = 120000000;
  struct Case {
    Cell cell;
    const char* text;
  } cases[] = {{Cell::of_integer(-42), "-42"}, {Cell::of_real(0.1), "0.1"},    {Cell::of_real(2), "2"},
               {date, "0099-01-02"},           {stamp, "2024-03-04 05:06:07"}, {fraction, "2024-03-04 05:06:07.12"},
               {Cell::of_text("a b "), "a b "}};
  for (const auto& c : cases) EXPECT_EQ(qvdata::cell_text(c.cell), c.text);
}

TEST(Cell, NumbersAreReadWithinTheRangeThatReceivesThem) {
  // The fraction is cut towards zero, so -7.9 gives -7. The states are SQLSTATEs: 22003 for a
  // number out of range, such as 32768 for a short, 22018 for text that is no number, 07006 for a
  // kind that cannot be converted.
  struct Case {
    Cell cell;
    long long min, max;
    bool ok;
    long long value;
    const char* state;
  } cases[] = {{Cell::of_text(" 12 "), SHRT_MIN, SHRT_MAX, true, 12, ""},
               {Cell::of_text("-7.9"), SHRT_MIN, SHRT_MAX, true, -7, ""},
               {Cell::of_text("32768"), SHRT_MIN, SHRT_MAX, false, 0, "22003"},
               {Cell::of_integer(INT_MIN), INT_MIN, INT_MAX, true, INT_MIN, ""},
               {Cell::of_real(1e300), INT_MIN, INT_MAX, false, 0, "22003"},
               {Cell::of_text("12abc"), INT_MIN, INT_MAX, false, 0, "22018"},
               {Cell::of_text(""), INT_MIN, INT_MAX, false, 0, "22018"},
               {Cell::of_text("", CellKind::date), INT_MIN, INT_MAX, false, 0, "07006"}};
  for (const auto& c : cases) {
    long long n = 0;
    qvdata::ConversionError why;
    EXPECT_EQ(qvdata::cell_integer(c.cell, c.min, c.max, n, why), c.ok) << qvdata::cell_text(c.cell);
    if (c.ok)
      EXPECT_EQ(n, c.value);
    else
      EXPECT_EQ(why.state, c.state) << qvdata::cell_text(c.cell);
  }
}

TEST(Cell, Utf8AndUtf16CarryEveryCharacterAndCutsKeepThemWhole) {
  const std::string text = "a\xC3\xB1\xE2\x82\xAC\xF0\x9D\x84\x9E";  // a ñ € and a character beyond 16 bits
  std::u16string units;
  ASSERT_TRUE(qvdata::utf8_to_utf16(text, units));
  // One unit each for the first three characters and a surrogate pair for the fourth.
  EXPECT_EQ(units.size(), 5u);
  EXPECT_EQ(qvdata::utf16_to_utf8(units), text);
  // A byte UTF-8 does not use, a sequence cut short, an overlong null and an encoded surrogate.
  for (const char* bad : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80"}) EXPECT_FALSE(qvdata::utf8_to_utf16(bad, units));
  // A surrogate without its partner becomes U+FFFD, and the x after it is kept.
  EXPECT_EQ(qvdata::utf16_to_utf8(u"\xD800x"), "\xEF\xBF\xBDx");
  // Characters start at bytes 0, 1, 3 and 6 of 10. A limit of 5 falls inside the euro sign and
  // goes back to 3; a limit of 99 gives the whole text.
  const std::size_t cuts[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {99, 10}};
  for (const auto& c : cuts) EXPECT_EQ(qvdata::utf8_prefix(text, c[0]), c[1]) << c[0];
}
