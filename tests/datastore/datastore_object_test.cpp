// The datastore object: binding by name, its settings through the library, and the
// registry of connection handles.
#include "datastore/datastore_object.h"

#include <gtest/gtest.h>

#include "platform/qvdata/qvdata.h"
#include "startup/ground/shared.h"
#include "tests/support/fake_session.h"
#include "tests/support/work_dir.h"

namespace {

// Runs the datastore object against a fake database. The registry of handles is not part of the
// fixture and would carry over from one test to the next, so it is cleared both before and after.
class DatastoreObject : public testing::Test {
 protected:
  void SetUp() override {
    clear_hconn_registry();
    testing_support::use_fake(db);
  }
  void TearDown() override { clear_hconn_registry(); }

  testing_support::WorkDir dir;
  testing_support::FakeDatabase db;
};

// Fills up to 100 characters, the size of the read buffers: "ulksql" gets 94 blanks. The text may
// not be longer than 100, or the unsigned subtraction would wrap around.
std::string padded(const std::string& text) { return text + std::string(100 - text.size(), ' '); }

// Follows one object from binding through its settings to opening and closing. The name is given
// with blanks around it and later looked up in other letter cases, and still leads to the same
// handle.
TEST_F(DatastoreObject, BindingDefaultWritesItsHandleAndCountsTheRunConnected) {
  ASSERT_FALSE(shared().qvconnected);
  QvDbConnection o = GetDataStore("  Default ");
  EXPECT_EQ(o.errcode, 0);
  EXPECT_EQ(o.ErrDescription(), "No Error");
  EXPECT_GE(o.connhnd, 0);
  EXPECT_EQ(shared().hconn_default, o.connhnd);
  EXPECT_EQ(HConn_("DEFAULT"), o.connhnd);
  EXPECT_TRUE(shared().qvconnected);
  EXPECT_EQ(o.DatastoreName(), "Default");

  // The settings are the declaration's, read from the library in buffers of 100.
  EXPECT_EQ(o.OdbcDatasourceName(), padded("ulksql"));
  EXPECT_EQ(o.ConnectionData(), padded(";trusted_connection=yes;;"));
  EXPECT_EQ(o.ShowPrompt(), 3);
  o.UserName("operador");
  o.UserPassword("clave secreta");
  o.ShowPrompt(1);
  o.OdbcDriverName("SQLite3");
  o.OdbcFileDatasourceName("x.dsn");
  EXPECT_EQ(o.UserName(), padded("operador"));
  EXPECT_EQ(o.UserPassword(), padded("clave secreta"));
  EXPECT_EQ(o.OdbcDriverName(), padded("SQLite3"));
  EXPECT_EQ(o.OdbcFileDatasourceName(), padded("x.dsn"));
  EXPECT_EQ(o.ShowPrompt(), 1);
  EXPECT_EQ(o.errcode, 0);

  EXPECT_EQ(o.Connect(), 0);
  EXPECT_EQ(QV_DB_ExecImm(o.connhnd, "", "SELECT 1"), 0);
  EXPECT_EQ(o.Disconnect(), 0);
  EXPECT_NE(QV_DB_ExecImm(o.connhnd, "", "SELECT 1"), 0);  // closed

  // A second object finds the same connection.
  QvDbConnection again = GetDataStore("default");
  EXPECT_EQ(again.connhnd, o.connhnd);

  // A failed read of the library sets errcode 3 and gives the buffer back unchanged.
  QV_DB_End();
  // The buffer was all blanks before the call, so 100 blanks come back rather than an empty text.
  EXPECT_EQ(o.OdbcDatasourceName(), padded(""));
  EXPECT_EQ(o.errcode, 3);
  EXPECT_EQ(o.ErrDescription(), "Internal error: Function call failed");
  // Reset by hand, so that the 3 expected below can come only from ShowPrompt.
  o.errcode = 0;
  EXPECT_EQ(o.ShowPrompt(), 0);
  EXPECT_EQ(o.errcode, 3);
}

TEST_F(DatastoreObject, AnEmptyOrBlankNameBindsNothingAndTheUnboundObjectCallsNoLibrary) {
  for (const char* name : {"", "    "}) {
    QvDbConnection o = GetDataStore(name);
    EXPECT_EQ(o.errcode, 4) << '"' << name << '"';
    EXPECT_EQ(o.ErrDescription(), "Bad Datastore name");
    EXPECT_EQ(o.connhnd, -1);
    EXPECT_FALSE(shared().qvconnected);

    // Were the library asked, having ended, it would refuse, and errcode would be 3.
    QV_DB_End();
    using Read = std::string (QvDbConnection::*)();
    // The text getters share one signature, so a single loop can call them through member
    // pointers; errcode is cleared before each call to show that this very getter sets 2.
    for (Read read : {&QvDbConnection::DatastoreName, &QvDbConnection::OdbcDatasourceName,
                      &QvDbConnection::OdbcFileDatasourceName, &QvDbConnection::OdbcDriverName,
                      &QvDbConnection::UserName, &QvDbConnection::UserPassword, &QvDbConnection::ConnectionData}) {
      o.errcode = 0;
      EXPECT_EQ((o.*read)(), "");
      EXPECT_EQ(o.errcode, 2);
    }
    o.errcode = 0;
    EXPECT_EQ(o.ShowPrompt(), 0);
    EXPECT_EQ(o.errcode, 2);
    EXPECT_EQ(o.ErrDescription(), "No Qavoren datastore atteched");
    o.UserName("x");
    // Here the refusal is the return value itself, the same 2 that the getters leave in errcode.
    EXPECT_EQ(o.Connect(), 2);
    EXPECT_EQ(o.Disconnect(), 2);
    EXPECT_FALSE(o.TestAttached());
  }
}

TEST_F(DatastoreObject, OtherDatastoresGetARegistryVariableOfTheirOwn) {
  QvDbConnection first = GetDataStore("Default");  // starts the library and declares Default
  ASSERT_EQ(QV_DB_Declare_Conn("Ventas", 1), 0);
  QvDbConnection ventas = GetDataStore("Ventas");
  EXPECT_EQ(ventas.errcode, 0);
  EXPECT_NE(ventas.connhnd, first.connhnd);
  EXPECT_EQ(HConn_("ventas"), ventas.connhnd);
  EXPECT_EQ(HConn_("Default"), first.connhnd);
  EXPECT_EQ(HConn_("Compras"), std::nullopt);

  // The result is 3 and not 4: the name is well formed, but the library knows no such connection.
  // The failed binding also leaves no entry in the registry, as the last check shows.
  QvDbConnection missing = GetDataStore("Compras");  // not declared
  EXPECT_EQ(missing.errcode, 3);
  EXPECT_EQ(missing.connhnd, -1);
  EXPECT_EQ(missing.DatastoreName(), "");
  EXPECT_EQ(HConn_("Compras"), std::nullopt);
}

// Binding opens nothing, so it succeeds although the fake refuses connections; the refusal shows
// only in what Connect returns. The texts for the other codes are reached by setting errcode by
// hand.
TEST_F(DatastoreObject, AConnectionThatCannotOpenAnswersMinusOne) {
  db.connect_ok = false;
  db.connect_errors = {{"Login failed", "28000", 18456}};
  QvDbConnection o = GetDataStore("Default");
  ASSERT_EQ(o.errcode, 0);
  EXPECT_EQ(o.Connect(), -1);
  EXPECT_EQ(o.errcode, 0);  // nothing sets -1
  o.errcode = -1;
  EXPECT_EQ(o.ErrDescription(), "Error connecting to DB");
  o.errcode = 1;
  EXPECT_EQ(o.ErrDescription(), "Unknown error");
  o.errcode = 17;
  EXPECT_EQ(o.ErrDescription(), "Unknown error");
}

}  // namespace
