// Statements, bindings and values through the real driver manager and SQLite ODBC driver.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/qvdata/sqlite_database.h"

namespace {

namespace st = qvdata::status;

// The io type handed to the BindParm calls here; the refusals further down show that 3 is no io
// type and that 4 is an output, which needs a length.
constexpr short kInput = 1;

// Gives a test an open connection h and an empty table V with one column for each kind of value.
// Only k is NOT null, so a test can insert a row from k alone and find the other columns null.
class Statements : public testing_support::SqliteDatabase {
 protected:
  // The base fixture is set up before open() is called, and V is created on that same connection,
  // so a test can insert in its first step.
  void SetUp() override {
    SqliteDatabase::SetUp();
    h = open();
    // The column order matters: prepared_insert names no columns, so its parameters 1 to 9 are k,
    // s, l, d, dt, ts, c, w and b in this order. The widths 60 and 20 are repeated in the bindings
    // of parameters 7 and 8.
    exec(h,
         "CREATE TABLE [V] ([k] int NOT null , [s] smallint null , [l] int null , [d] float null , "
         "[dt] date null , [ts] datetime null , [c] varchar(60) null , [w] nvarchar(20) null , "
         "[b] image null , PRIMARY KEY([k])) ");
  }

  // Declares and prepares the insert of one row of V with every kind bound.
  short prepared_insert() {
    // The checks here are EXPECT and not ASSERT because a failing ASSERT returns without a value,
    // which does not compile in a function that returns the handle.
    short s = -1;
    EXPECT_EQ(QV_DB_Declare_Stmt(h, "insv", "INSERT INTO V VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", "", s), 0);
    EXPECT_EQ(QV_DB_StmtPrepare(s), 0) << first_error(h);
    EXPECT_EQ(QV_DB_BindParmLong(s, 1, kInput, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(QV_DB_BindParmShort(s, 2, kInput, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(QV_DB_BindParmLong(s, 3, kInput, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(QV_DB_BindParmDouble(s, 4, kInput, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(QV_DB_BindParmDate(s, 5, kInput, 0, 0, 0, 0), 0);
    EXPECT_EQ(QV_DB_BindParmDateTime(s, 6, kInput, 0, 0, 0, 0), 0);
    // The 60 is a limit of the binding itself: a text of 61 characters is refused when it is set,
    // before the statement runs.
    EXPECT_EQ(QV_DB_BindParmChar(s, 7, kInput, 0, 0, 0, 60, 0), 0);
    EXPECT_EQ(QV_DB_BindParmChar(s, 8, kInput, -8 /* wide */, 0, 0, 20, 0), 0);
    EXPECT_EQ(QV_DB_BindParmBlob(s, 9, kInput, 0, 0, 0), 0);
    return s;
  }

  // Stays -1 until SetUp has opened the connection; prepared_insert and the tests declare their
  // statements on it.
  short h = -1;
};

// Takes one row of edge values and one row of nulls through the same prepared insert, then reads
// both back through bound columns. A kind that is added to V needs a parameter, a bound column and
// a place in both rows here.
TEST_F(Statements, EveryKindGoesInThroughParametersAndComesBackThroughBoundColumnsAndReaders) {
  // The length is given because the bytes include zeros: built from the literal alone, the string
  // would end before its first byte.
  const std::string blob("\x00\x01\xff;'\x00z", 7);
  // Holds a single quote, a statement separator and a comment mark, so it comes back whole only if
  // it travels as a value and is not pasted into the statement's text.
  const std::string quoted = "it's; DROP TABLE V; --\"x\"";
  // Characters of one, two, two, three and four bytes in UTF-8, 12 bytes together; the last one
  // needs a surrogate pair in UTF-16.
  const std::string wide = "añé€𝄞";
  const short ins = prepared_insert();
  EXPECT_EQ(QV_DB_SetLong(ins, 1, 1, 0), 0);
  // The lowest value a 16-bit column can hold; the next line takes the highest of a 32-bit one, so
  // a wrong width or sign on the way would show.
  EXPECT_EQ(QV_DB_SetInt(ins, 2, -32768, 0), 0);
  EXPECT_EQ(QV_DB_SetLong(ins, 3, 2147483647, 0), 0);
  EXPECT_EQ(QV_DB_SetDouble(ins, 4, 0.1, 0), 0);
  EXPECT_EQ(QV_DB_SetStr(ins, 5, "2024-02-29", 10, 0), 0);
  EXPECT_EQ(QV_DB_SetStr(ins, 6, "0999-12-31 23:59:58", 19, 0), 0);
  // A length of -3 takes the whole string, while the dates above pass their exact lengths, 10 and
  // 19.
  EXPECT_EQ(QV_DB_SetStr(ins, 7, quoted, -3, 0), 0);
  EXPECT_EQ(QV_DB_SetWideStr(ins, 8, wide, -3, 0), 0);
  EXPECT_EQ(QV_DB_SetStr(ins, 9, blob, static_cast<int>(blob.size()), 0), 0);
  ASSERT_EQ(QV_DB_StmtExecute(ins), 0) << first_error(h);
  // The same prepared statement again: a row of nulls.
  EXPECT_EQ(QV_DB_SetLong(ins, 1, 2, 0), 0);
  // With -1 as indicator the value counts as null and the 0 is not stored, so the integer setter
  // serves for the dates, the texts and the blob as well.
  for (short p = 2; p <= 9; ++p) EXPECT_EQ(QV_DB_SetInt(ins, p, 0, -1), 0) << p;
  ASSERT_EQ(QV_DB_StmtExecute(ins), 0) << first_error(h);
  EXPECT_NE(QV_DB_DLL_StmtIsBound(ins), 0);

  short sel = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "selv", "SELECT k, s, l, d, dt, ts, c, w, b FROM V ORDER BY k", "", sel), 0);
  // The file name bound to the blob column is looked up below this path: column 9 then reads as
  // the full path of row.bin, and the bytes themselves are in that file.
  ASSERT_EQ(QV_DB_SetBlobPath(dir.path().string()), 0);
  EXPECT_EQ(QV_DB_BindColLong(sel, 1, 0), 0);
  EXPECT_EQ(QV_DB_BindColShort(sel, 2, 0), 0);
  EXPECT_EQ(QV_DB_BindColLong(sel, 3, 0), 0);
  EXPECT_EQ(QV_DB_BindColDouble(sel, 4, 0), 0);
  EXPECT_EQ(QV_DB_BindColDate(sel, 5, 0), 0);
  EXPECT_EQ(QV_DB_BindColDateTime(sel, 6, 0), 0);
  EXPECT_EQ(QV_DB_BindColCharEx(sel, 7, 0, 100, 0), 0);
  EXPECT_EQ(QV_DB_BindColWideChar(sel, 8, 0, 20, 0), 0);
  EXPECT_EQ(QV_DB_BindColBlob(sel, 9, "row.bin", 0, 0, 0), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);

  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0) << first_error(h);
  short s = 0;
  int l = 0, indicator = 0;
  double d = 0;
  EXPECT_EQ(QV_DB_GetColInt(sel, 2, s, indicator), 0);
  EXPECT_EQ(s, -32768);
  // For a number the indicator gives the size of the value in bytes, 2 for a short; for a null it
  // is -1, as the second row shows.
  EXPECT_EQ(indicator, 2);
  EXPECT_EQ(QV_DB_GetColLong(sel, 3, l, indicator), 0);
  EXPECT_EQ(l, 2147483647);
  EXPECT_EQ(QV_DB_GetColDouble(sel, 4, d, indicator), 0);
  // Compared exactly and not within a tolerance: 0.1 has no exact binary form, so a detour through
  // a shortened text would change the last bits.
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(text(sel, 5), "2024-02-29");
  EXPECT_EQ(text(sel, 6), "0999-12-31 23:59:58");
  EXPECT_EQ(text(sel, 7), quoted);
  // The length of the string tells the reader how much room it has. Here 12 of the 40 bytes are
  // filled and the indicator says 12, so cutting there removes the blanks behind the text.
  std::string buffer(40, ' ');
  EXPECT_EQ(QV_DB_GetColWideStr(sel, 8, buffer, indicator), 0);
  EXPECT_EQ(buffer.substr(0, indicator), wide);
  EXPECT_EQ(text(sel, 9), (dir / "row.bin").string());
  EXPECT_EQ(dir.read("row.bin"), blob);
  // ColIsNull answers 0 for a null and kNotNull for a value, so its result must not be read as a
  // yes or no.
  EXPECT_EQ(QV_DB_ColIsNull(sel, 2), 0 + st::kNotNull);

  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0) << first_error(h);
  EXPECT_EQ(text(sel, 1), "2");
  for (short col = 2; col <= 9; ++col) {
    EXPECT_EQ(QV_DB_ColIsNull(sel, col), 0) << col;
    EXPECT_EQ(text(sel, col), "<null>") << col;
    // Set to 7 first, so that the 0 below proves that the reader cleared the variable for a null
    // and did not leave it alone.
    s = 7;
    EXPECT_EQ(QV_DB_GetColInt(sel, col, s, indicator), 0) << col;
    EXPECT_EQ(s, 0);
    EXPECT_EQ(indicator, -1);
  }
  // The first row had put its bytes into row.bin, so moving on to the null row has to remove that
  // file and not merely skip writing one.
  EXPECT_FALSE(dir.exists("row.bin"));  // no file for a null blob

  // Fetching past the end may be repeated and gives kNoData again. A statement made closable
  // behaves differently: its second attempt is an error.
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), st::kNoData);
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), st::kNoData);
}

TEST_F(Statements, UnboundColumnsAreReadAsTextAndConvertedByTheReaders) {
  // The insert leaves out l, which is therefore null and is read as column 5 below.
  exec(h, "INSERT INTO V (k, s, d, c) VALUES (7, 12, 2.5, 'x')");
  short sel = -1;
  // No column is bound before the execution, so each reader has to convert from the text: "12" to
  // a short, "2.5" to a double and also to an int.
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT k, s, d, c, l FROM V", "", sel), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);
  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0);
  short s = 0;
  int l = 0, indicator = 0;
  double d = 0;
  EXPECT_EQ(QV_DB_GetColInt(sel, 2, s, indicator), 0);
  EXPECT_EQ(s, 12);
  EXPECT_EQ(QV_DB_GetColDouble(sel, 3, d, indicator), 0);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(QV_DB_GetColLong(sel, 3, l, indicator), 0);  // the fraction is dropped
  EXPECT_EQ(l, 2);
  EXPECT_EQ(QV_DB_GetColLong(sel, 4, l, indicator), st::kError);  // "x" is no number
  // The text of first_error begins with a one-digit number, a blank and the five characters of the
  // SQLSTATE, so seven characters cover both; other tests take the state alone with substr(2, 5).
  EXPECT_EQ(first_error(h).substr(0, 7), "0 22018");
  EXPECT_EQ(text(sel, 5), "<null>");
  // The query has five columns, so column 6 does not exist and fails with its own state, 07009,
  // where a null in an existing column is no error.
  EXPECT_EQ(QV_DB_GetColLong(sel, 6, l, indicator), st::kError);
  EXPECT_EQ(first_error(h).substr(0, 7), "0 07009");
}

// The statement is not executed here: the values are refused by the setters themselves. A value
// that does not fit gives kError with a state, a call with impossible arguments gives
// kBadArgument.
TEST_F(Statements, ValuesThatTheBindingCannotTakeAreRefused) {
  const short ins = prepared_insert();
  // 40000 is above 32767, the top of a short, and "abc" is no number. 2023 is no leap year, so its
  // February has no 29th; 29/02/2024 is a real day in the wrong form; and the hours of a time end
  // at 23.
  struct Case {
    short parameter;
    const char* text;
    const char* state;
  } cases[] = {{2, "40000", "22003"},
               {2, "abc", "22018"},
               {5, "2023-02-29", "22007"},
               {5, "29/02/2024", "22007"},
               {6, "2024-01-01 24:00:00", "22007"}};
  for (const auto& c : cases) {
    EXPECT_EQ(QV_DB_SetStr(ins, c.parameter, c.text, -3, 0), st::kError) << c.text;
    EXPECT_EQ(first_error(h).substr(2, 5), c.state) << c.text;
  }
  EXPECT_EQ(QV_DB_SetStr(ins, 7, std::string(61, 'x'), -3, 0), st::kError);  // longer than bound
  EXPECT_EQ(QV_DB_SetWideStr(ins, 8, "\xff", -3, 0), st::kError);            // not UTF-8
  EXPECT_EQ(QV_DB_SetInt(ins, 2, 1, 5), st::kBadArgument);                   // null indicator 0 or -1
  EXPECT_EQ(QV_DB_SetStr(ins, 7, "abc", -7, 0), st::kBadArgument);
  EXPECT_EQ(QV_DB_BindColShort(ins, 1, 99), st::kBadArgument);  // reserved must be 0
  EXPECT_EQ(QV_DB_BindParmShort(ins, 0, kInput, 0, 0, 0, 0, 0), st::kBadArgument);
  EXPECT_EQ(QV_DB_BindParmShort(ins, 1, 3, 0, 0, 0, 0, 0), st::kBadArgument);  // io type
  EXPECT_EQ(QV_DB_BindParmChar(ins, 1, 4, 0, 0, 0, 0, 0), st::kBadArgument);   // output without length
  // The blob's file name has to stay below the blob path: a name that climbs out with ".." and an
  // absolute path are both refused.
  EXPECT_EQ(QV_DB_BindColBlob(ins, 1, "../escape.bin", 0, 0, 0), st::kBadArgument);
  EXPECT_EQ(QV_DB_BindColBlob(ins, 1, "/tmp/x.bin", 0, 0, 0), st::kBadArgument);
}

// Here no BindParm call is made. The setters create the bindings from the kind of value they are
// given, and the values can be read back from the parameters after the execution.
TEST_F(Statements, ParametersSetWithoutABindingAreBoundByTheWriter) {
  short ins = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "INSERT INTO V (k, c, d) VALUES (?, ?, ?)", "", ins), 0);
  EXPECT_EQ(QV_DB_DLL_StmtIsBound(ins), 0);
  EXPECT_EQ(QV_DB_SetLong(ins, 1, 5, 0), 0);
  EXPECT_EQ(QV_DB_SetStr(ins, 2, "a'b", -3, 0), 0);
  EXPECT_EQ(QV_DB_SetDouble(ins, 3, -1.25, 0), 0);
  ASSERT_EQ(QV_DB_StmtExecute(ins), 0) << first_error(h);  // executed directly, unprepared
  // Ten bytes of room for a text of three: the reader keeps the seven blanks behind it, and the
  // indicator gives the 3 that belongs to the text.
  std::string buffer(10, ' ');
  int indicator = 0;
  EXPECT_EQ(QV_DB_GetParmStr(ins, 2, buffer, indicator), 0);
  EXPECT_EQ(buffer, "a'b       ");
  EXPECT_EQ(indicator, 3);
  double d = 0;
  EXPECT_EQ(QV_DB_GetParmDouble(ins, 3, d, indicator), 0);
  EXPECT_EQ(d, -1.25);
  EXPECT_EQ(QV_DB_GetParmDouble(ins, 4, d, indicator), st::kError);  // not bound

  // A text far longer than the driver hands over in one part, both ways.
  std::string long_text(20000, 'x');
  // Every seventh character becomes a letter that depends on its place, 'a' at 0, 'h' at 7, 'c' at
  // 28, so a part that is lost, doubled or put in the wrong order makes the comparison fail.
  for (std::size_t i = 0; i < long_text.size(); i += 7) long_text[i] = static_cast<char>('a' + i % 26);
  EXPECT_EQ(QV_DB_SetLong(ins, 1, 6, 0), 0);
  // The column is declared varchar(60), but SQLite does not enforce declared lengths, and without
  // a BindParmChar call no limit of 60 applies on the way in either.
  EXPECT_EQ(QV_DB_SetStr(ins, 2, long_text, -3, 0), 0);
  ASSERT_EQ(QV_DB_StmtExecute(ins), 0) << first_error(h);
  short all = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT c FROM V WHERE k = 6", "", all), 0);
  ASSERT_EQ(QV_DB_StmtExecute(all), 0);
  ASSERT_EQ(QV_DB_StmtFetchNext(all), 0);
  EXPECT_EQ(text(all, 1, 20000), long_text);

  short sel = -1;
  // The row with k = 5 has d = -1.25, which is below 0. The bound for d is set as the text "0"
  // although the column is a float, so a text parameter has to work in a numeric comparison.
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT c FROM V WHERE k = ? AND d < ?", "", sel), 0);
  EXPECT_EQ(QV_DB_SetInt(sel, 1, 5, 0), 0);
  EXPECT_EQ(QV_DB_SetStr(sel, 2, "0", -3, 0), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);
  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0);
  EXPECT_EQ(text(sel, 1), "a'b");
}

TEST_F(Statements, TextsAreCutToTheBufferAndTheBindingButTheIndicatorTellsTheWholeLength) {
  exec(h, "INSERT INTO V (k, c, w) VALUES (1, 'abcdefghij', 'añé€')");
  short sel = -1;
  // Both columns are selected twice, so one fetch shows them unbound (1 and 3) and bound to a
  // shorter width (2 to 4 characters, 4 to 2).
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT c, c, w, w FROM V", "", sel), 0);
  EXPECT_EQ(QV_DB_BindColChar(sel, 2, 0, 4, 0), 0);
  EXPECT_EQ(QV_DB_BindColWideChar(sel, 4, 0, 2, 0), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);
  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0) << first_error(h);
  // Here room is the length of the buffer and seen its whole content, padding included. "añé€"
  // takes 1 + 2 + 2 + 3 = 8 bytes: with room for 4 the wide reader stops after "añ", 3 bytes, and
  // leaves one blank. The indicator stays 8 even where the binding has cut the text.
  struct Case {
    short column;
    std::size_t room;
    bool wide;
    std::string seen;
    int indicator;
  } cases[] = {{1, 3, false, "abc", 10},
               {1, 12, false, "abcdefghij  ", 10},
               {2, 12, false, "abcd        ", 10},
               {3, 4, true, "añ ", 8},  // é would be cut in two
               {3, 2, true, "a ", 8},
               {4, 12, true, "añ" + std::string(9, ' '), 8},
               // The narrow readers count characters, as the platform's single-byte texts do.
               {3, 3, false, "añé", 4},
               {3, 6, false, "añé€  ", 4}};
  for (const auto& c : cases) {
    // A fresh buffer for each case, because its length is the room and a narrow read can change
    // it: "añé" is 3 characters but 5 bytes.
    std::string buffer(c.room, ' ');
    int indicator = 0;
    const short status = c.wide ? QV_DB_GetColWideStr(sel, c.column, buffer, indicator)
                                : QV_DB_GetColStr(sel, c.column, buffer, indicator);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(buffer, c.seen) << c.column << " in " << c.room;
    EXPECT_EQ(indicator, c.indicator) << c.column << " in " << c.room;
  }
}

TEST_F(Statements, ANarrowTextIsCutAfterWholeCharacters) {
  const short ins = prepared_insert();
  EXPECT_EQ(QV_DB_SetLong(ins, 1, 1, 0), 0);
  // The length 7 counts characters here, so "Creació" goes in, which is 8 bytes. The wide setter
  // below counts bytes: its seventh would be the first half of "ó", so it stops at "Creaci".
  EXPECT_EQ(QV_DB_SetStr(ins, 7, "Creación", 7, 0), 0);
  EXPECT_EQ(QV_DB_SetWideStr(ins, 8, "Creación", 7, 0), 0);  // bytes, never half a character
  ASSERT_EQ(QV_DB_StmtExecute(ins), 0) << first_error(h);
  short sel = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT c, w FROM V", "", sel), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);
  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0) << first_error(h);
  std::string buffer(7, ' ');
  int indicator = 0;
  ASSERT_EQ(QV_DB_GetColStr(sel, 1, buffer, indicator), 0);
  EXPECT_EQ(buffer, "Creació");
  EXPECT_EQ(indicator, 7);
  buffer = std::string(7, ' ');
  ASSERT_EQ(QV_DB_GetColStr(sel, 2, buffer, indicator), 0);
  EXPECT_EQ(buffer, "Creaci ");
  EXPECT_EQ(indicator, 6);
}

TEST_F(Statements, FetchingFollowsTheResultAndItsCursor) {
  for (int k = 1; k <= 5; ++k) exec(h, "INSERT INTO V (k) VALUES (" + std::to_string(k) + ")");
  // Reads on from the current position until a fetch returns something other than 0, and joins the
  // first column. An error ends it just as the end of the rows does, and then shows as missing
  // digits.
  const auto rows = [&](short sel) {
    std::string seen;
    while (QV_DB_StmtFetchNext(sel) == 0) seen += text(sel, 1);
    return seen;
  };
  short fwd = -1, scroll = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "fwd", "SELECT k FROM V ORDER BY k", "", fwd), 0);
  // The 3 asks for a cursor that can go back; fwd, declared without a cursor kind, can only go
  // forward.
  ASSERT_EQ(QV_DB_Declare_StmtEx(h, "scroll", "SELECT k FROM V ORDER BY k", "", 3, scroll), 0);
  EXPECT_EQ(QV_DB_StmtFetchNext(fwd), st::kError);  // not executed
  EXPECT_EQ(first_error(h).substr(2, 5), "24000");

  // Sizes below, above and not dividing the five rows: the rows must come out complete and in
  // order whatever the size, also when the last block is only partly filled.
  for (const short fetch_size : {1, 2, 3, 10}) {
    EXPECT_EQ(QV_DB_Set_StmtFetchSize(fwd, fetch_size), 0);
    EXPECT_EQ(QV_DB_Set_StmtFetchSetSize(fwd, fetch_size == 1 ? 1 : 2), 0);
    ASSERT_EQ(QV_DB_StmtExecute(fwd), 0);
    EXPECT_EQ(rows(fwd), "12345") << fetch_size;
  }
  EXPECT_EQ(QV_DB_Set_StmtFetchSize(fwd, 0), st::kBadArgument);

  ASSERT_EQ(QV_DB_StmtExecute(fwd), 0);
  EXPECT_EQ(QV_DB_StmtFetchFirst(fwd), 0);  // nothing read yet: the first row
  EXPECT_EQ(text(fwd, 1), "1");
  EXPECT_EQ(QV_DB_StmtFetchFirst(fwd), st::kError);  // forward-only, and read from
  EXPECT_EQ(first_error(h).substr(2, 5), "HY106");

  ASSERT_EQ(QV_DB_StmtExecute(scroll), 0) << first_error(h);
  EXPECT_EQ(rows(scroll), "12345");
  // After the end was reached the scrolling cursor returns to row 1. That row is then current, so
  // the next fetches give "2345" and not "12345".
  EXPECT_EQ(QV_DB_StmtFetchFirst(scroll), 0) << first_error(h);
  EXPECT_EQ(text(scroll, 1), "1");
  EXPECT_EQ(rows(scroll), "2345");

  // A fast-forward connection makes every cursor forward-only.
  EXPECT_EQ(QV_DB_ConnSetFastForward(h), 0);
  ASSERT_EQ(QV_DB_Set_StmtCmdText(scroll, "SELECT k FROM V ORDER BY k"), 0);
  // The statement was declared with 3 before the connection was switched, and FetchFirst still
  // fails once a row is read, so the connection's setting wins over the declared one at execution.
  ASSERT_EQ(QV_DB_StmtExecute(scroll), 0) << first_error(h);
  EXPECT_EQ(QV_DB_StmtFetchNext(scroll), 0);
  EXPECT_EQ(QV_DB_StmtFetchFirst(scroll), st::kError);

  // Closed, the result has no rows to give.
  ASSERT_EQ(QV_DB_StmtExecute(fwd), 0);
  EXPECT_EQ(QV_DB_StmtClose(fwd), 0);
  EXPECT_EQ(QV_DB_StmtFetchNext(fwd), st::kError);
  std::string buffer(1, ' ');
  int indicator = 0;
  EXPECT_EQ(QV_DB_GetColStr(fwd, 1, buffer, indicator), st::kError);  // no current row
}

// Once the end has been reported the result is closed, so the next fetch finds nothing open and
// fails, where an ordinary statement would answer kNoData again.
TEST_F(Statements, AClosableStatementClosesItsResultAtTheEnd) {
  exec(h, "INSERT INTO V (k) VALUES (1)");
  short sel = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT k FROM V", "", sel), 0);
  EXPECT_EQ(QV_DB_DLL_SetClosable(sel), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0);
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), 0);
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), st::kNoData);
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), st::kError);  // its result is closed
  EXPECT_EQ(QV_DB_DLL_SetClosable(-1), st::kBadHandle);
}

TEST_F(Statements, StatementsAreFoundByNameOnTheirConnectionAndForgottenWhenDropped) {
  const short other = open("Other");
  // Starts at 99, a value no handle here should have, so that the -1 for an unknown name is seen
  // to be written.
  short a = -1, b = -1, found = 99;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "Names", "SELECT 1", "", a), 0);
  // Names are compared without regard to case and to the blanks around them, so " NAMES " clashes
  // with "Names" on the same connection.
  EXPECT_EQ(QV_DB_Declare_Stmt(h, " NAMES ", "SELECT 2", "", b), st::kError);  // one name, any case
  ASSERT_EQ(QV_DB_Declare_Stmt(other, "names", "SELECT 2", "", b), 0);         // another connection
  EXPECT_NE(a, b);
  EXPECT_NE(QV_DB_DLL_StmtIsDef(h, "NAMES", found), 0);
  EXPECT_EQ(found, a);
  EXPECT_NE(QV_DB_DLL_StmtIsDef(other, "Names", found), 0);
  EXPECT_EQ(found, b);
  EXPECT_EQ(QV_DB_DLL_StmtIsDef(h, "nothing", found), 0);
  EXPECT_EQ(found, -1);
  // An unknown connection is no error for this question; the answer is 0, the same as for an
  // unknown name.
  EXPECT_EQ(QV_DB_DLL_StmtIsDef(99, "Names", found), 0);

  EXPECT_EQ(QV_DB_StmtDrop(a), 0);
  EXPECT_EQ(QV_DB_DLL_StmtIsDef(h, "Names", found), 0);
  EXPECT_EQ(QV_DB_StmtExecute(a), st::kBadHandle);
  EXPECT_EQ(QV_DB_Declare_Stmt(h, "Names", "SELECT 3", "", a), 0);  // the name is free again
  EXPECT_EQ(QV_DB_Declare_Stmt(42, "x", "SELECT 3", "", a), st::kBadHandle);
  EXPECT_EQ(QV_DB_Declare_StmtEx(h, "y", "SELECT 3", "", 4, a), st::kBadArgument);
}

TEST_F(Statements, ANewTextOrCursorSettingTakesEffectAtTheNextExecution) {
  exec(h, "INSERT INTO V (k) VALUES (1)");
  exec(h, "INSERT INTO V (k) VALUES (2)");
  short sel = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT k FROM V WHERE k = 1", "cur1", sel), 0);
  ASSERT_EQ(QV_DB_StmtPrepare(sel), 0) << first_error(h);  // SQLite names no cursor; the name is moot
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0);
  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0);
  EXPECT_EQ(text(sel, 1), "1");
  // Replacing the text discards the open result at once, but the new text is run by the next
  // execution only, so a fetch in between fails.
  EXPECT_EQ(QV_DB_Set_StmtCmdText(sel, "SELECT k FROM V WHERE k = 2"), 0);
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), st::kError);  // the old result is gone
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);
  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0);
  EXPECT_EQ(text(sel, 1), "2");
  EXPECT_EQ(QV_DB_Set_StmtUpdatable(sel, 1), 0);
  EXPECT_EQ(QV_DB_Set_StmtCurName(sel, "cur2"), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);
  ASSERT_EQ(QV_DB_StmtFetchNext(sel), 0);
  EXPECT_EQ(text(sel, 1), "2");
  EXPECT_EQ(QV_DB_Set_StmtUpdatable(sel, 2), st::kBadArgument);

  // The text is accepted unchecked; that the table does not exist comes out when the statement is
  // executed.
  EXPECT_EQ(QV_DB_Set_StmtCmdText(sel, "SELECT x FROM nowhere"), 0);
  EXPECT_EQ(QV_DB_StmtExecute(sel), st::kError);
  EXPECT_NE(first_error(h).find("no such table"), std::string::npos) << first_error(h);
}

// Separates closing from disconnecting. A closed connection keeps its handle, its last error and
// its declared statements and can be opened again; a disconnected one loses its handle and its
// statements.
TEST_F(Statements, AStatementOnAClosedConnectionFailsOnTheConnection) {
  short sel = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT 1", "", sel), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0);
  EXPECT_EQ(QV_DB_CloseConnection(h), 0);
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), st::kError);
  EXPECT_EQ(QV_DB_StmtExecute(sel), st::kError);
  EXPECT_EQ(first_error(h).substr(2, 5), "08003");
  ASSERT_EQ(QV_DB_OpenConnection(h), 0);
  ASSERT_EQ(QV_DB_StmtExecute(sel), 0) << first_error(h);  // still declared
  EXPECT_EQ(QV_DB_StmtFetchNext(sel), 0);

  EXPECT_EQ(QV_DB_Disconnect(h), 0);
  EXPECT_EQ(QV_DB_StmtExecute(sel), st::kBadHandle);  // gone with its connection
  EXPECT_EQ(QV_DB_OpenConnection(h), st::kBadHandle);
  // The lookup succeeds even when there is no such connection and reports that by -1 in id, so
  // callers have to test id and not just the status.
  short id = 7;
  EXPECT_EQ(QV_DB_GetConnId("Default", id), 0);
  EXPECT_EQ(id, -1);
}

// SQLite has neither sys.foreign_keys nor OBJECT_NAME, so this query can succeed only if it is
// recognised and answered before it reaches the database.
TEST_F(Statements, TheForeignKeyQueryGivesFourTextColumnsAndNoRows) {
  short fk = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "fk",
                               "SELECT fk.name, OBJECT_NAME(fk.parent_object_id), "
                               "OBJECT_NAME(fk.referenced_object_id), OBJECT_SCHEMA_NAME(fk.parent_object_id) "
                               "FROM sys.foreign_keys AS fk",
                               "", fk),
            0);
  ASSERT_EQ(QV_DB_StmtExecute(fk), 0) << first_error(h);
  EXPECT_EQ(QV_DB_StmtFetchNext(fk), st::kNoData);
  // The same query with other case, a double blank and a line break still has to be recognised, so
  // the comparison cannot be by exact text.
  EXPECT_EQ(QV_DB_ExecImm(h, "",
                          "select fk.name,  OBJECT_NAME(fk.parent_object_id), "
                          "object_name(fk.referenced_object_id),\n object_schema_name(fk.parent_object_id) "
                          "from sys.foreign_keys as fk"),
            0);
}

}  // namespace
