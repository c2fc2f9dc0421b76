// Sessions on SQL Server, through the driver manager and the tests' driver that answers as
// SQL Server: what the library sends it, and the errors that only a later result of a batch
// reports. Each test runs in a process of its own: the driver manager keeps the driver it
// found for a data source for twenty seconds, which the other tests' data sources would meet.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/qvdata/qvdata.h"
#include "tests/platform/qvdata/lock_statement.h"
#include "tests/support/fake_odbc_driver.h"
#include "tests/support/run_reset.h"
#include "tests/support/work_dir.h"

namespace {

namespace st = qvdata::status;
using Lines = std::vector<std::string>;

Lines lines_of(const std::filesystem::path& file) {
  Lines lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string first_error(short h) {
  std::string message(200, ' '), state(10, ' ');
  int native = 0;
  if (QV_DB_GetFirstConnError(h, 200, message, 10, state, native) != 0) return "(no error)";
  return std::to_string(native) + " " + state.substr(0, 5) + " " + message.substr(0, message.find_last_not_of(' ') + 1);
}

class SqlServer : public testing::Test {
 protected:
  void start(const std::string& driver_lines = "") {
    sent = testing_support::use_fake_driver(dir, driver_lines);
    h = testing_support::open_default_datastore();
    ASSERT_GE(h, 0);
  }

  testing_support::WorkDir dir;
  std::filesystem::path sent;
  short h = -1;
};

// Without a lock time-out a statement that meets a lock waits on SQL Server without end,
// and the statement protocol's repeat and bound never apply.
TEST_F(SqlServer, TheSessionOpensOnceWithAShortLockTimeOutAndSendsStatementsAsTheyAre) {
  testing_support::run_apart([&] {
    start();
    short kind = -1;
    EXPECT_EQ(QV_DB_GetDBMS(h, kind), 1);
    EXPECT_EQ(kind, qvdata::dbms::kSqlServer);
    EXPECT_EQ(QV_DB_ExecImm(h, "", "CREATE NONCLUSTERED INDEX [I] ON [T] ([a])"), 0) << first_error(h);
    EXPECT_EQ(lines_of(sent),
              (Lines{"(connect)", "SET LOCK_TIMEOUT 100", "CREATE NONCLUSTERED INDEX [I] ON [T] ([a])"}));
  });
}

// The lock batch raises its error after a first result: read only from the first result,
// a held database went unnoticed.
TEST_F(SqlServer, AnErrorThatOnlyALaterResultReportsIsTheStatementsError) {
  testing_support::run_apart([&] {
    start("LaterError = sp_getapplock\nLaterNative = 50000\nLaterMessage = The database is in use by another run.\n");
    const std::string expected = "50000 42000 [FakeDriver][SQL Server]The database is in use by another run.";
    EXPECT_EQ(QV_DB_ExecImm(h, "", testing_support::kLockStatement), st::kError);
    EXPECT_EQ(first_error(h), expected);

    short s = -1;
    ASSERT_EQ(QV_DB_Declare_Stmt(h, "", testing_support::kLockStatement, "", s), 0);
    EXPECT_EQ(QV_DB_StmtExecute(s), st::kError);
    EXPECT_EQ(first_error(h), expected);
    QV_DB_StmtDrop(s);

    EXPECT_EQ(QV_DB_ExecImm(h, "", "SELECT 1"), 0) << "a batch without the error still goes through";
  });
}

}  // namespace
