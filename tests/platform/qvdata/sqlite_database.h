// A fresh embedded database behind datastores of the data-access library, reached through
// the real ODBC driver manager and SQLite ODBC driver.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/qvdata/qvdata.h"
#include "tests/support/work_dir.h"

namespace testing_support {

class SqliteDatabase : public testing::Test {
 protected:
  void SetUp() override {
    dir.use_sqlite();
    short init = 0;
    QV_DB_Init(init);
  }

  // Declares datastore name on "ulksql" with the transaction integrity, connects and opens
  // it; returns its handle.
  short open(const std::string& name = "Default", short transaction_integrity = 0) {
    EXPECT_EQ(QV_DB_Declare_Conn(name, 1), 0);
    EXPECT_EQ(QV_DB_ConnSetDSName(name, "ulksql"), 0);
    EXPECT_EQ(QV_DB_ConnSetTrnInt(name, transaction_integrity), 0);
    short h = -1;
    EXPECT_EQ(QV_DB_Connect(name, h), 0);
    EXPECT_EQ(QV_DB_OpenConnection(h), 0) << first_error(h);
    return h;
  }

  // Executes sql at once, expecting success.
  void exec(short h, const std::string& sql) {
    EXPECT_EQ(QV_DB_ExecImm(h, "", sql), 0) << sql << ": " << first_error(h);
  }

  // The connection's first error as "native state message", for failure messages.
  static std::string first_error(short h) {
    std::string message(300, ' '), state(10, ' ');
    int native = 0;
    if (QV_DB_GetFirstConnError(h, 300, message, 10, state, native) != 0) return "(no error)";
    return std::to_string(native) + " " + state.substr(0, 5) + " " +
           message.substr(0, message.find_last_not_of(' ') + 1);
  }

  // The text of a column of the current row, trimmed, or "<null>".
  static std::string text(short hstmt, short column, std::size_t room = 200) {
    std::string buffer(room, ' ');
    int indicator = 0;
    EXPECT_EQ(QV_DB_GetColStr(hstmt, column, buffer, indicator), 0);
    if (indicator == -1) return "<null>";
    return buffer.substr(0, buffer.find_last_not_of(' ') + 1);
  }

  // The number of rows of table, counted on the connection.
  long count(short h, const std::string& table) {
    short s = -1;
    EXPECT_EQ(QV_DB_Declare_Stmt(h, "", "SELECT COUNT(*) FROM " + table, "", s), 0);
    EXPECT_EQ(QV_DB_StmtExecute(s), 0) << first_error(h);
    EXPECT_EQ(QV_DB_StmtFetchNext(s), 0) << first_error(h);
    int n = -1, indicator = 0;
    EXPECT_EQ(QV_DB_GetColLong(s, 1, n, indicator), 0);
    QV_DB_StmtDrop(s);
    return n;
  }

  WorkDir dir;
};

}  // namespace testing_support
