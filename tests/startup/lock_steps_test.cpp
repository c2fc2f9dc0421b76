// The lock and constraint steps on SQL Server, through the driver manager and the tests'
// driver that answers as SQL Server: the statements it is sent and what its answers mean to
// the run. Each test runs in a process of its own (see tests/platform/qvdata/sql_server_test.cpp).
#include "startup/lock_steps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "datastore/connection.h"
#include "platform/desktop/dialogs.h"
#include "startup/ground/messages.h"
#include "startup/ground/shared.h"
#include "tests/support/fake_odbc_driver.h"
#include "tests/support/run_reset.h"
#include "tests/support/work_dir.h"

namespace {

using Lines = std::vector<std::string>;

class LockStepsOnSqlServer : public testing::Test {
 protected:
  // Connects "Default" to the driver with its settings; returns the file of what it is sent.
  std::filesystem::path connect(const std::string& driver_lines) {
    const auto sent = testing_support::use_fake_driver(dir, driver_lines);
    qv_csc01();
    EXPECT_TRUE(shared().qvconnected);
    return sent;
  }

  static Lines lines_of(const std::filesystem::path& file) {
    Lines lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  struct Log : messages::LineSink {
    Lines lines;
    void add_line(const std::string& text) override { lines.push_back(text); }
  } log;
  messages::InstalledLog installed{log};
  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

// A key on a table outside the default schema is dropped only when its table is named
// with its schema.
TEST_F(LockStepsOnSqlServer, TheKeysOfTheModelsTablesAreDroppedWithTheirTablesSchema) {
  testing_support::run_apart([&] {
    const auto sent = connect(
        "Rows = sys.foreign_keys\n"
        "Row1 = FK_LIN|ACRLIN|ACREED|dbo\n"
        "Row2 = FK_OUT|PEDIDO|ACREED|ventas\n"
        "Row3 = FK]X|ACREED|OTRA|dbo\n"
        "Row4 = FK_NONE|OTRA|PEDIDO|ventas\n");
    qvdrin();
    const Lines lines = lines_of(sent);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"ALTER TABLE [dbo].[ACRLIN] DROP CONSTRAINT [FK_LIN]",
                                                          "ALTER TABLE [ventas].[PEDIDO] DROP CONSTRAINT [FK_OUT]",
                                                          "ALTER TABLE [dbo].[ACREED] DROP CONSTRAINT [FK]]X]"}));
    EXPECT_TRUE(dialogs.shown().empty());
    qv_csend();
  });
}

// The lock batch reports a held database after its first result.
TEST_F(LockStepsOnSqlServer, ADatabaseThatTheLockBatchFindsHeldRefusesTheRun) {
  testing_support::run_apart([&] {
    connect("LaterError = sp_getapplock\nLaterNative = 50000\nLaterMessage = The database is in use by another run.\n");
    shared().qv_lock_bound = 0.2;
    shared().qv_reorg_status = 0;
    qvlock();
    EXPECT_EQ(shared().qv_reorg_status, 1);
    EXPECT_EQ(log.lines, (Lines{"La base de datos está en uso por otra ejecución."}));
    EXPECT_TRUE(dialogs.shown().empty());
    qv_csend();
  });
}

}  // namespace
