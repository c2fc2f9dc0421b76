// Connecting datastore "Default" through the real driver manager and SQLite driver.
#include "datastore/connection.h"

#include <gtest/gtest.h>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/qvdata/qvdata.h"
#include "startup/ground/shared.h"
#include "tests/support/program_end.h"
#include "tests/support/run_reset.h"
#include "tests/support/work_dir.h"

namespace {

class Connecting : public testing::Test {
 protected:
  // Connects, which must abort; returns the box's text.
  std::string connect_aborts() {
    EXPECT_EQ(testing_support::ended_with([] { qv_csc01(); }), desktop::status::kAborted);
    EXPECT_FALSE(shared().qvconnected);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    return dialogs.shown().empty() ? "" : dialogs.shown().back().text;
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(Connecting, OnceAndDisconnectingOnce) {
  dir.use_sqlite();
  qv_csc01();
  EXPECT_TRUE(shared().qvconnected);
  const short handle = shared().hconn_default;
  EXPECT_GE(handle, 0);
  EXPECT_EQ(QV_DB_ExecImm(handle, "", "CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) "), 0);
  qv_csc01();  // a second connect does nothing: same handle, same open connection
  EXPECT_EQ(shared().hconn_default, handle);
  EXPECT_EQ(QV_DB_ExecImm(handle, "", "INSERT INTO T VALUES (1)"), 0);
  qv_csend();
  EXPECT_FALSE(shared().qvconnected);
  EXPECT_NE(QV_DB_ExecImm(handle, "", "INSERT INTO T VALUES (2)"), 0);
  qv_csend();  // and a second disconnect does nothing
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Connecting, ADataSourceDefinedNowhereAbortsWithTheDriverManagersMessage) {
  testing_support::run_apart([&] {
    dir.write("odbc.ini", "[elsewhere]\nDriver=SQLite3\nDatabase=x.db\n");
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    const std::string text = connect_aborts();
    EXPECT_EQ(text.rfind("Could not get DBMS information.([unixODBC][Driver Manager]Data source name not found", 0), 0u)
        << text;
    EXPECT_NE(text.find("IM002"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 11), ") Aborting.");
  });
}

// A data source whose driver is known but that refuses the connection (a refused login,
// a database that cannot be opened) aborts with the protocol's "Error:" text.
TEST_F(Connecting, ADatabaseThatCannotBeOpenedAbortsWithTheDriversMessageInTheErrorText) {
  dir.use_sqlite("no/such/directory/ulksql.db");
  const std::string text = connect_aborts();
  EXPECT_EQ(text.rfind("Error:", 0), 0u) << text;
  EXPECT_NE(text.find("[SQLite]connect failed"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(" Aborting.")) << text;
}

TEST_F(Connecting, TheAbortShowsNoBoxForAnEmptyMessageButStillEnds) {
  dir.use_sqlite();
  qv_csc01();
  EXPECT_THROW(qv_csabn(""), desktop::ProgramEnd);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(shared().qvconnected);
}

}  // namespace
