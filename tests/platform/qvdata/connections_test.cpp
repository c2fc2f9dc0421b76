// Connections by handle: transactions, the text run at connect, the server's clock, the
// errors of a connection, and what a scripted session answers.
#include <gtest/gtest.h>

#include <regex>

#include "tests/platform/qvdata/sqlite_database.h"
#include "tests/support/fake_session.h"
#include "tests/support/odbc_ini.h"

namespace {

namespace st = qvdata::status;

using Connections = testing_support::SqliteDatabase;

TEST_F(Connections, ARolledBackTransactionLeavesNothingAndACommittedOneKeepsItsRows) {
  const short h = open("Default", 1);  // statements wait for a commit
  exec(h, "CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) ");
  EXPECT_EQ(QV_DB_ConnCommit(h), 0) << first_error(h);

  short ins = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "ins", "INSERT INTO T VALUES (?)", "", ins), 0);
  ASSERT_EQ(QV_DB_StmtPrepare(ins), 0);
  const auto insert = [&](int a) {
    EXPECT_EQ(QV_DB_SetLong(ins, 1, a, 0), 0);
    EXPECT_EQ(QV_DB_StmtExecute(ins), 0) << first_error(h);
  };
  insert(1);
  insert(2);
  EXPECT_EQ(count(h, "T"), 2);
  EXPECT_EQ(QV_DB_ConnRollback(h), 0) << first_error(h);
  EXPECT_EQ(count(h, "T"), 0);

  insert(3);
  EXPECT_EQ(QV_DB_ConnCommit(h), 0) << first_error(h);
  insert(4);
  EXPECT_EQ(QV_DB_Rollback(), 0);  // every connection
  EXPECT_EQ(count(h, "T"), 1);
  insert(5);
  EXPECT_EQ(QV_DB_Commit(), 0);

  // Another connection sees what was committed.
  const short other = open("Other");
  EXPECT_EQ(count(other, "T"), 2);

  // Work that was never committed is undone when the library ends.
  insert(6);
  QV_DB_End();
  short init = 0;
  QV_DB_Init(init);
  EXPECT_EQ(count(open("Default"), "T"), 2);
}

TEST_F(Connections, WithEachStatementCommittingItselfCommitAndRollbackChangeNothing) {
  const short h = open();
  exec(h, "CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) ");
  exec(h, "INSERT INTO T VALUES (1)");
  EXPECT_EQ(QV_DB_ConnRollback(h), 0) << first_error(h);
  EXPECT_EQ(count(h, "T"), 1);
  EXPECT_EQ(QV_DB_ConnCommit(99), st::kBadHandle);
}

TEST_F(Connections, TheTextRunAtConnectRunsAtEveryOpening) {
  const short h = open();
  exec(h, "CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) ");
  EXPECT_EQ(QV_DB_ExecAtConnect(h, "INSERT INTO T SELECT COUNT(*) + 1 FROM T"), 0) << first_error(h);
  EXPECT_EQ(count(h, "T"), 1);  // open already: it ran at once
  EXPECT_EQ(QV_DB_CloseConnection(h), 0);
  EXPECT_EQ(QV_DB_OpenConnection(h), 0) << first_error(h);
  EXPECT_EQ(count(h, "T"), 2);

  EXPECT_EQ(QV_DB_ExecAtConnect(h, "INSERT INTO T VALUES (1)"), st::kError);  // a duplicate key
  EXPECT_EQ(QV_DB_CloseConnection(h), 0);
  EXPECT_EQ(QV_DB_OpenConnection(h), st::kError);  // its failure closes the connection again
  EXPECT_NE(first_error(h).find("2627"), std::string::npos) << first_error(h);
  EXPECT_EQ(QV_DB_ExecImm(h, "", "SELECT 1"), st::kError);
  EXPECT_EQ(QV_DB_ExecAtConnect(h, ""), 0);
  EXPECT_EQ(QV_DB_OpenConnection(h), 0) << first_error(h);
}

TEST_F(Connections, TheServersClockAndTheUserAreWrittenIntoTheBuffer) {
  const short h = open();
  std::string now(25, '.');
  ASSERT_EQ(QV_DB_GetSvrDateTime(h, now), 0) << first_error(h);
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.{6})"))) << now;
  std::string cut(10, ' ');
  ASSERT_EQ(QV_DB_GetSvrDateTime(h, cut), 0);
  EXPECT_EQ(cut, now.substr(0, 10));
  std::string user(20, '.');
  EXPECT_EQ(QV_DB_ConnGetUser(h, user, 20), 0) << first_error(h);
  EXPECT_EQ(user, std::string(20, '.'));  // SQLite has no users
  EXPECT_EQ(QV_DB_CloseConnection(h), 0);
  EXPECT_EQ(QV_DB_GetSvrDateTime(h, now), st::kError);
  EXPECT_EQ(first_error(h).substr(2, 5), "08003");
}

TEST_F(Connections, ErrorsAreReadInTurnFromTheFirst) {
  testing_support::FakeDatabase db;
  db.outcomes.push_back({{"first", "42000", 1}, {"second", "01000", 2}, {"third", "HY000", 3}});
  testing_support::use_fake(db);
  const short h = open();
  EXPECT_NE(QV_DB_ExecImm(h, "", "X"), 0);
  const auto next = [&](short (*read)(short, short, std::string&, short, std::string&, int&)) {
    std::string message(10, ' '), state(5, ' ');
    int native = -1;
    const short status = read(h, 10, message, 5, state, native);
    return status == 0 ? message.substr(0, message.find(' ')) + "/" + std::to_string(native) : "none";
  };
  EXPECT_EQ(next(QV_DB_GetNextConnError), "first/1");  // without a first read: the first
  EXPECT_EQ(next(QV_DB_GetFirstConnError), "first/1");
  EXPECT_EQ(next(QV_DB_GetNextConnError), "second/2");
  EXPECT_EQ(next(QV_DB_GetNextConnError), "third/3");
  EXPECT_EQ(next(QV_DB_GetNextConnError), "none");
  EXPECT_EQ(next(QV_DB_GetFirstConnError), "first/1");

  // One buffer read twice: the shorter message leaves no tail of the longer one.
  std::string message(10, ' '), state(5, ' ');
  int native = 0;
  ASSERT_EQ(QV_DB_GetNextConnError(h, 10, message, 5, state, native), 0);
  ASSERT_EQ(message, "second    ");
  ASSERT_EQ(QV_DB_GetFirstConnError(h, 10, message, 5, state, native), 0);
  EXPECT_EQ(message, "first     ");
}

// The SQLite driver ends a value at the first ";" whatever its braces: a setting that only
// braces keep whole would add settings of its own, so it is refused before connecting.
TEST_F(Connections, SettingsThatTheSQLiteDriverCannotQuoteAreRefused) {
  struct Case {
    const char* what;
    short (*set)(const std::string&, const std::string&);
    const char* value;
    const char* named;
  } cases[] = {{"a user id", QV_DB_ConnSetUserId, "u;Database=other.db", "UID"},
               {"a password", QV_DB_ConnSetPassword, "p}w;Database=other.db", "PWD"},
               {"a user id in braces", QV_DB_ConnSetUserId, "{u;Database=other.db}", "UID"},
               {"extra data in braces", QV_DB_ConnSetConnData, "Timeout={1;Database=other.db}", "data"}};
  for (const Case& c : cases) {
    EXPECT_EQ(QV_DB_Declare_Conn("Refused", 1), 0);
    EXPECT_EQ(QV_DB_ConnSetDSName("Refused", "ulksql"), 0);
    EXPECT_EQ(c.set("Refused", c.value), 0);
    short h = -1;
    ASSERT_EQ(QV_DB_Connect("Refused", h), 0);
    EXPECT_EQ(QV_DB_OpenConnection(h), st::kError) << c.what;
    const std::string error = first_error(h);
    EXPECT_NE(error.find("The connection setting " + std::string(c.named) + " holds"), std::string::npos) << error;
    EXPECT_NE(error.find("SQLite3"), std::string::npos) << error;
    EXPECT_EQ(error.find("other.db"), std::string::npos) << "the value is not shown: " << error;
    EXPECT_FALSE(dir.exists("other.db")) << c.what;
    short kind = -1;
    EXPECT_EQ(QV_DB_GetDBMS(h, kind), 1) << "the driver tells the DBMS without a connection";
    EXPECT_EQ(kind, qvdata::dbms::kSqlServer);
    QV_DB_CloseConnection(h);
  }
  // Plain values go through.
  EXPECT_EQ(QV_DB_Declare_Conn("Plain", 1), 0);
  EXPECT_EQ(QV_DB_ConnSetDSName("Plain", "ulksql"), 0);
  EXPECT_EQ(QV_DB_ConnSetUserId("Plain", "user.name-1"), 0);
  short h = -1;
  ASSERT_EQ(QV_DB_Connect("Plain", h), 0);
  EXPECT_EQ(QV_DB_OpenConnection(h), 0) << first_error(h);
}

// A SQLite session keeps its journal between commits (one file fewer made and removed per
// statement), unless the data source or the extra data name a journal mode of their own.
TEST_F(Connections, ASqliteSessionKeepsItsJournalUnlessTheSettingsNameOne) {
  struct Case {
    const char* data_source;  // a further line of the data source
    const char* data;         // the extra connection data
    const char* journal;
  } cases[] = {{"", "", "persist"}, {"JournalMode=TRUNCATE\n", "", "truncate"}, {"", "JournalMode=DELETE", "delete"}};
  for (const Case& c : cases) {
    dir.write("odbc.ini", "[ulksql]\nDriver=SQLite3\nDatabase=" + (dir / "ulksql.db").string() + "\n" + c.data_source);
    testing_support::use_odbc_ini(dir / "odbc.ini");
    EXPECT_EQ(QV_DB_Declare_Conn("Journal", 1), 0);
    EXPECT_EQ(QV_DB_ConnSetDSName("Journal", "ulksql"), 0);
    EXPECT_EQ(QV_DB_ConnSetConnData("Journal", c.data), 0);
    short h = -1;
    ASSERT_EQ(QV_DB_Connect("Journal", h), 0);
    ASSERT_EQ(QV_DB_OpenConnection(h), 0) << first_error(h);
    short s = -1;
    ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "PRAGMA journal_mode", "", s), 0);
    ASSERT_EQ(QV_DB_StmtExecute(s), 0) << first_error(h);
    ASSERT_EQ(QV_DB_StmtFetchNext(s), 0) << first_error(h);
    EXPECT_EQ(text(s, 1), c.journal) << c.data_source << c.data;
    QV_DB_StmtDrop(s);
    QV_DB_Disconnect(h);
  }
}

// A driver that repeats the password in its message does not get it shown.
TEST_F(Connections, AFailedConnectionNeverShowsThePassword) {
  testing_support::FakeDatabase db;
  db.connect_ok = false;
  db.connect_errors = {{"Login failed: password 's3cret-pw' rejected; s3cret-pw again", "28000", 18456}};
  testing_support::use_fake(db);
  EXPECT_EQ(QV_DB_Declare_Conn("Secret", 1), 0);
  EXPECT_EQ(QV_DB_ConnSetDSName("Secret", "ulksql"), 0);
  EXPECT_EQ(QV_DB_ConnSetPassword("Secret", "s3cret-pw"), 0);
  short h = -1;
  ASSERT_EQ(QV_DB_Connect("Secret", h), 0);
  EXPECT_EQ(QV_DB_OpenConnection(h), st::kError);
  EXPECT_EQ(first_error(h), "18456 28000 Login failed: password '****' rejected; **** again");
}

TEST_F(Connections, AScriptedSessionRefusesStatementsAndTransactionsCleanly) {
  testing_support::FakeDatabase db;
  testing_support::use_fake(db);
  const short h = open();
  short s = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT 1", "", s), 0);
  EXPECT_EQ(QV_DB_StmtExecute(s), st::kError);
  EXPECT_EQ(first_error(h).substr(0, 7), "0 IM001");
  EXPECT_EQ(QV_DB_ConnCommit(h), st::kError);
  std::string now(19, ' ');
  EXPECT_EQ(QV_DB_GetSvrDateTime(h, now), st::kError);
  EXPECT_EQ(now, std::string(19, ' '));
  EXPECT_EQ(QV_DB_ExecImm(h, "", "SELECT 1"), 0);  // the connection still serves
}

}  // namespace
