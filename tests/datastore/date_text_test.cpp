// Dates and date-times through the typed wrappers and the real library: what goes into the
// database and what comes back.
#include "datastore/date_text.h"

#include <gtest/gtest.h>

#include "datastore/typed_access.h"
#include "platform/qvdata/qvdata.h"
#include "tests/support/work_dir.h"

namespace {

using values::Date;
using values::DateTime;

// The minimum date is a value of its own, distinct from the empty Date{}, although both are
// written to the database as 0001-01-01.
constexpr Date kMin{100, 1, 1};

// Works on a real SQLite database whose column v holds text, so a test can look at the stored
// characters as well as at the value the typed reader makes of them.
class DateRoundTrip : public testing::Test {
 protected:
  // The order matters: Connect yields the handle h that the later calls need, and the table exists
  // before the statements that name it are declared.
  void SetUp() override {
    dir.use_sqlite();
    short init = 0;
    QV_DB_Init(init);
    QV_DB_Declare_Conn("Default", 1);
    QV_DB_ConnSetDSName("Default", "ulksql");
    QV_DB_Connect("Default", h);
    ASSERT_EQ(QV_DB_OpenConnection(h), 0);
    ASSERT_EQ(QV_DB_ExecImm(h, "", "CREATE TABLE [D] ([k] int NOT null , [v] varchar(24) null , PRIMARY KEY([k])) "),
              0);
    ASSERT_EQ(QV_DB_Declare_Stmt(h, "ins", "INSERT INTO D VALUES (?, ?)", "", ins), 0);
    ASSERT_EQ(QV_DB_Declare_Stmt(h, "sel", "SELECT v FROM D WHERE k = ?", "", sel), 0);
  }

  // Stores the parameter that set writes under a new key; returns the key.
  template <class Set>
  int store(Set&& set) {
    // The key grows before use, so the first row is 1 and no two rows of a test collide on the
    // primary key.
    QV_DB_SetLong(ins, 1, ++key, 0);
    EXPECT_EQ(set(ins, 2), 0);
    EXPECT_EQ(QV_DB_StmtExecute(ins), 0);
    return key;
  }
  int store_text(const std::string& text) {
    return store([&](short s, short p) { return QV_DB_SetStr(s, p, text, -3, 0); });
  }

  // Positions the query on the row of the key.
  void fetch(int k) {
    // Executing the query again for each read puts it back before its first row. A failed ASSERT
    // leaves only this function, and the calling reader goes on.
    QV_DB_SetLong(sel, 1, k, 0);
    ASSERT_EQ(QV_DB_StmtExecute(sel), 0);
    ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0);
  }
  std::string stored(int k) {
    fetch(k);
    // As wide as the column. The indicator gives the length of the text, or a negative number for
    // null, which keeps a null apart from an empty text.
    std::string text(24, ' ');
    int indicator = 0;
    QV_DB_GetColStr(sel, 1, text, indicator);
    return indicator < 0 ? "<null>" : text.substr(0, indicator);
  }
  Date date(int k) {
    fetch(k);
    // Preset to a date that no case lists as its result, so a getter that wrote nothing would be
    // noticed.
    Date d{1, 1, 1};
    int indicator = 0;
    EXPECT_EQ(QV_DB_GetColDate(sel, 1, d, indicator), 0);
    return d;
  }
  DateTime datetime(int k) {
    fetch(k);
    DateTime t{{1, 1, 1}, 1, 1, 1};
    int indicator = 0;
    EXPECT_EQ(QV_DB_GetColDateTime(sel, 1, t, indicator), 0);
    return t;
  }

  testing_support::WorkDir dir;
  short h = -1, ins = -1, sel = -1;
  int key = 0;
};

// Each date is checked twice, as the text that was stored and as the date read back. The two
// differ for the minimum: it is stored like the empty date and cannot be told from it afterwards.
TEST_F(DateRoundTrip, Dates) {
  struct Case {
    const char* name;
    Date value;
    const char* sent;
    Date back;
  } cases[] = {{"empty", {}, "0001-01-01", {}},
               {"minimum", kMin, "0001-01-01", {}},  // reads back as empty, not as the minimum
               {"after the minimum", {100, 1, 2}, "0100-01-02", {100, 1, 2}},
               {"year below 1000", {999, 5, 7}, "0999-05-07", {999, 5, 7}},
               {"leap day", {2024, 2, 29}, "2024-02-29", {2024, 2, 29}}};
  for (const auto& c : cases) {
    const int k = store([&](short s, short p) { return QV_DB_SetDate(s, p, c.value, 0); });
    EXPECT_EQ(stored(k), c.sent) << c.name;
    EXPECT_EQ(date(k), c.back) << c.name;
  }
}

// The time decides how 0001-01-01 reads back: at 00:00:00 it is the empty value, at 10:30:00 it is
// the minimum date with that time.
TEST_F(DateRoundTrip, DateTimes) {
  struct Case {
    const char* name;
    DateTime value;
    const char* sent;
    DateTime back;
  } cases[] = {{"empty", {}, "0001-01-01 00:00:00", {}},
               {"minimum", {kMin, 0, 0, 0}, "0001-01-01 00:00:00", {}},
               {"minimum date with a time", {kMin, 10, 30, 0}, "0001-01-01 10:30:00", {kMin, 10, 30, 0}},
               {"year below 1000", {{999, 12, 31}, 23, 59, 59}, "0999-12-31 23:59:59", {{999, 12, 31}, 23, 59, 59}},
               {"midnight", {{2024, 1, 5}, 0, 0, 0}, "2024-01-05 00:00:00", {{2024, 1, 5}, 0, 0, 0}},
               {"a second", {{2024, 1, 5}, 0, 0, 1}, "2024-01-05 00:00:01", {{2024, 1, 5}, 0, 0, 1}}};
  for (const auto& c : cases) {
    const int k = store([&](short s, short p) { return QV_DB_SetDateTime(s, p, c.value, 0); });
    EXPECT_EQ(stored(k), c.sent) << c.name;
    EXPECT_EQ(datetime(k), c.back) << c.name;
  }
}

// Both readers get the same text and may disagree. For "2024-01-01 25:00:00" the date reader uses
// only the date part and gives 2024-01-01, while the date-time reader takes the whole as empty.
TEST_F(DateRoundTrip, TextsThatTheReadersRepairOrTakeAsEmpty) {
  struct Case {
    const char* text;
    Date date;
    DateTime datetime;
  } cases[] = {{"2024-00-00", {2024, 1, 1}, {{2024, 1, 1}, 0, 0, 0}},  // month and day 00 read as the first
               {"2024-03-00 08:15:00", {2024, 3, 1}, {{2024, 3, 1}, 8, 15, 0}},
               {"2024-00-15 23:00:59", {2024, 1, 15}, {{2024, 1, 15}, 23, 0, 59}},
               {"0099-12-31", {}, {}},                         // a year below 100 reads as empty
               {"0050-06-01 12:00:00", {}, {kMin, 12, 0, 0}},  // ... or as the minimum date at its time
               {"0000-00-00 00:00:00", {}, {}},
               {"2023-02-29", {}, {}},                     // no calendar date
               {"2024-01-01 25:00:00", {2024, 1, 1}, {}},  // no time of day
               {"   ", {}, {}}};
  for (const auto& c : cases) {
    const int k = store_text(c.text);
    EXPECT_EQ(date(k), c.date) << c.text;
    EXPECT_EQ(datetime(k), c.datetime) << c.text;
  }
  // Stores a null through the indicator -1; reading it succeeds with an empty date and hands the
  // -1 back.
  const int null = store([](short s, short p) { return QV_DB_SetStr(s, p, "", 0, -1); });
  fetch(null);
  Date d{1, 1, 1};
  int indicator = 0;
  EXPECT_EQ(QV_DB_GetColDate(sel, 1, d, indicator), 0);
  EXPECT_EQ(d, Date{});
  EXPECT_EQ(indicator, -1);
  DateTime t;
  EXPECT_NE(QV_DB_GetColDateTime(sel, 2, t, indicator), 0);  // no such column: the status passes through
  EXPECT_EQ(t, DateTime{});
}

TEST(DateText, ConversionRoutines) {
  // The explicit length is needed, because a string built from the bare literal would end at its
  // first NUL.
  EXPECT_EQ(qv_str_to_date(std::string("\0\0  \0", 5)), Date{});  // NUL counts as blank
  EXPECT_EQ(qv_str_to_datetime(std::string(24, '\0')), DateTime{});
  EXPECT_EQ(qv_str_to_date(std::string("2024-07-09\0\0", 12)), (Date{2024, 7, 9}));
  EXPECT_EQ(qv_date_to_Str({7, 8, 9}), "0007-08-09");
  EXPECT_EQ(qv_datetime_to_Str({{2024, 1, 2}, 3, 4, 5}), "2024-01-02 03:04:05");
  EXPECT_EQ(qv_str_fill(5, 4), "0005");
  // Five digits do not fit a width of four, so asterisks come back instead of a shortened number.
  EXPECT_EQ(qv_str_fill(12345, 4), "****");
  EXPECT_EQ(qv_lvchar_to_char(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(qv_lvchar_to_char("abc"), "abc");
  EXPECT_EQ(qv_lvchar_to_char(""), "");
  EXPECT_TRUE(qv_is_mindate(kMin));
  // qv_is_mindate looks at the date part alone, whereas qv_is_mindatetime also requires midnight.
  EXPECT_TRUE(qv_is_mindate(DateTime{kMin, 10, 0, 0}));
  EXPECT_FALSE(qv_is_mindatetime(DateTime{kMin, 10, 0, 0}));
  EXPECT_TRUE(qv_is_mindatetime(DateTime{kMin, 0, 0, 0}));
  EXPECT_FALSE(qv_is_mindate(Date{}));
}

}  // namespace
