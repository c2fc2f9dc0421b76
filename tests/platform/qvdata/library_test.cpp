// The data-access library against the real driver manager and SQLite ODBC driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/qvdata/qvdata.h"
#include "tests/support/run_reset.h"
#include "tests/support/work_dir.h"

namespace {

// Each test has a working directory of its own. Those that need SQLite call dir.use_sqlite()
// before open_default(), so that the data source exists when the connection opens.
class Library : public testing::Test {
 protected:
  short open_default() {
    const short h = testing_support::open_default_datastore();
    EXPECT_GE(h, 0);
    return h;
  }

  struct Error {
    short status;
    std::string message;
    std::string state;
    int native;
  };
  Error first_error(short h) {
    // The strings are made 200 blanks long because the library writes into the room it finds and
    // does not grow a buffer; an empty string would come back empty.
    Error e{0, std::string(200, ' '), std::string(200, ' '), 0};
    e.status = QV_DB_GetFirstConnError(h, 200, e.message, 200, e.state, e.native);
    return e;
  }

  testing_support::WorkDir dir;
};

TEST_F(Library, ExecutesStatementsAndReportsSqliteFailuresUnderSqlServerNumbers) {
  dir.use_sqlite();
  const short h = open_default();
  short kind = 0;
  // QV_DB_GetDBMS answers the other way round from its neighbours: 1 when the kind is known, 0
  // when it is not. The kind is SQL Server even though SQLite does the work.
  EXPECT_NE(QV_DB_GetDBMS(h, kind), 0);
  EXPECT_EQ(kind, qvdata::dbms::kSqlServer);

  EXPECT_EQ(QV_DB_ExecImm(h, "", "CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) "), 0);
  // The cases run in order on one connection and lean on the table T made above: creating it again
  // gives 2714, and adding a second column a gives 2705.
  struct Case {
    const char* sql;
    int native;
  } cases[] = {{"DROP TABLE [NOTHERE]", 3701},
               {"DROP INDEX [T].[NOIDX]", 3701},
               {"ALTER TABLE [NOTHERE] ADD [b] int null ", 4902},
               {"CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) ", 2714},
               {"ALTER TABLE [T] ADD [b] int null , [a] int null ", 2705}};
  for (const auto& c : cases) {
    EXPECT_NE(QV_DB_ExecImm(h, "", c.sql), 0) << c.sql;
    const Error e = first_error(h);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.native, c.native) << c.sql << ": " << e.message;
    EXPECT_EQ(e.message.size(), 200u);  // written into the buffer, the rest left blank
  }
  EXPECT_EQ(QV_DB_ExecImm(h, "", "INSERT INTO T VALUES (1)"), 0);
  EXPECT_EQ(first_error(h).status, qvdata::status::kNoMoreErrors);  // success clears them
  EXPECT_NE(QV_DB_ExecImm(h, "", "INSERT INTO T VALUES (1)"), 0);
  EXPECT_EQ(first_error(h).native, 2627);
}

TEST_F(Library, IndexNamesAreScopedToTheirTable) {
  dir.use_sqlite();
  const short h = open_default();
  EXPECT_EQ(QV_DB_ExecImm(h, "", "CREATE TABLE [A] ([x] int NOT null , PRIMARY KEY([x])) "), 0);
  EXPECT_EQ(QV_DB_ExecImm(h, "", "CREATE TABLE [B] ([x] int NOT null , PRIMARY KEY([x])) "), 0);
  EXPECT_EQ(QV_DB_ExecImm(h, "", "CREATE NONCLUSTERED INDEX [I] ON [A] ([x] )"), 0);
  EXPECT_EQ(QV_DB_ExecImm(h, "", "CREATE NONCLUSTERED INDEX [I] ON [B] ([x] )"), 0);
  EXPECT_NE(QV_DB_ExecImm(h, "", "CREATE NONCLUSTERED INDEX [I] ON [A] ([x] )"), 0);
  EXPECT_EQ(first_error(h).native, 1913);
  EXPECT_EQ(QV_DB_ExecImm(h, "", "DROP INDEX [A].[I]"), 0);
  EXPECT_EQ(QV_DB_ExecImm(h, "", "DROP INDEX [B].[I]"), 0);
  EXPECT_NE(QV_DB_ExecImm(h, "", "DROP INDEX [B].[I]"), 0);
}

// SQLite adds one column per ALTER TABLE, so this statement is run as two. When [a] fails as a
// duplicate, the [b] added just before it has to be undone as well.
TEST_F(Library, AddsSeveralColumnsAsOneUnit) {
  dir.use_sqlite();
  const short h = open_default();
  EXPECT_EQ(QV_DB_ExecImm(h, "", "CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) "), 0);
  EXPECT_NE(QV_DB_ExecImm(h, "", "ALTER TABLE [T] ADD [b] int null , [a] int null "), 0);
  // The failed statement added nothing, so b can still be added.
  EXPECT_EQ(QV_DB_ExecImm(h, "", "ALTER TABLE [T] ADD [b] money null , [c] decimal( 12, 4) null "), 0);
  EXPECT_EQ(QV_DB_ExecImm(h, "", "INSERT INTO T (a, b, c) VALUES (1, 2, 3)"), 0);
}

TEST_F(Library, AnUndefinedDataSourceFailsWithTheDriverManagersMessage) {
  // Run in a process of its own, since it changes ODBCINI and the driver manager remembers what it
  // found for a data source.
  testing_support::run_apart([&] {
    dir.write("odbc.ini", "[other]\nDriver=SQLite3\nDatabase=x.db\n");
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    short init = 0;
    QV_DB_Init(init);
    QV_DB_Declare_Conn("Default", 1);
    QV_DB_ConnSetDSName("Default", "ulksql");
    short h = -1;
    // Connect only gives out a handle and succeeds without a data source; the driver manager is
    // first asked for "ulksql" at the opening. It answers IM002 itself, with native error 0, as no
    // driver was reached.
    ASSERT_EQ(QV_DB_Connect("Default", h), 0);
    EXPECT_NE(QV_DB_OpenConnection(h), 0);
    const Error e = first_error(h);
    EXPECT_EQ(e.native, 0);
    EXPECT_EQ(e.state.substr(0, 5), "IM002");
    EXPECT_NE(e.message.find("Data source name not found"), std::string::npos);
    short kind = 0;
    EXPECT_EQ(QV_DB_GetDBMS(h, kind), 0);
  });
}

TEST_F(Library, TheWorkingDirectorysOdbcIniServesWhenTheEnvironmentNamesNone) {
  dir.use_sqlite();
  // With the variable gone, opening has to find odbc.ini in the working directory, and it leaves
  // that path in the environment for the driver manager.
  unsetenv("ODBCINI");
  open_default();
  EXPECT_STREQ(std::getenv("ODBCINI"), (dir / "odbc.ini").c_str());
}

TEST_F(Library, ErrorBuffersAreFilledToTheirLengthAndNoFurther) {
  dir.use_sqlite();
  const short h = open_default();
  EXPECT_NE(QV_DB_ExecImm(h, "", "DROP TABLE [NOTHERE]"), 0);
  // The smaller of the given length and the buffer's size decides. The message gets 10 of its 29
  // characters, "[SQLite]no", and keeps 19 dots; the state has room for 3 of the 200 allowed.
  std::string message(29, '.'), state(3, '.');
  int native = 0;
  EXPECT_EQ(QV_DB_GetFirstConnError(h, 10, message, 200, state, native), 0);
  EXPECT_EQ(message, "[SQLite]no...................");
  EXPECT_EQ(state, "HY0");  // the buffer is shorter than the length given
}

TEST(LibraryState, CallsBeforeStartOrOnUnknownNamesFail) {
  testing_support::WorkDir dir;
  short h = -1;
  // This call has to come before QV_DB_Init, because kNotStarted is the answer only while the
  // library is not running.
  EXPECT_EQ(QV_DB_Connect("Default", h), qvdata::status::kNotStarted);
  short init = 0;
  QV_DB_Init(init);
  EXPECT_EQ(QV_DB_ConnSetDSName("Nowhere", "x"), qvdata::status::kNoSuchDatastore);
  // No connection was made, so 7 is a handle that was never given out. Below, a name of blanks
  // alone is refused as an argument.
  EXPECT_EQ(QV_DB_ExecImm(7, "", "SELECT 1"), qvdata::status::kBadHandle);
  EXPECT_EQ(QV_DB_Declare_Conn("  ", 1), qvdata::status::kBadArgument);
}

}  // namespace
