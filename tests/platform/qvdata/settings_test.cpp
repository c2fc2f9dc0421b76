// The settings of a datastore: written, read back into the caller's buffer, and used.
#include <gtest/gtest.h>

#include "platform/qvdata/connection_string.h"
#include "platform/qvdata/secret.h"
#include "tests/platform/qvdata/sqlite_database.h"
#include "tests/support/fake_session.h"

namespace {

namespace st = qvdata::status;

class Settings : public testing_support::SqliteDatabase {
 protected:
  void SetUp() override {
    // The base class starts the library; declaring a datastore before that would fail with
    // kNotStarted. "Default" is only declared here, so each test chooses its settings and connects
    // by itself.
    SqliteDatabase::SetUp();
    ASSERT_EQ(QV_DB_Declare_Conn("Default", 1), 0);
  }
};

using Reader = short (*)(const std::string&, std::string&, short);
using Writer = short (*)(const std::string&, const std::string&);

TEST_F(Settings, EachSettingIsReadBackIntoTheBufferUpToItsLengthAndNoFurther) {
  struct Case {
    const char* name;
    Writer write;
    Reader read;
    // The values include blanks at both ends, a semicolon and a brace, because a setting is read
    // back exactly as written; quoting happens only when the connection string is built.
    std::string value;
  } cases[] = {{"DSName", QV_DB_ConnSetDSName, QV_DB_ConnGetDSName, "ulksql"},
               {"FileDSName", QV_DB_ConnSetFileDSName, QV_DB_ConnGetFileDSName, "/etc/odbc/x.dsn"},
               {"DriverName", QV_DB_ConnSetDriverName, QV_DB_ConnGetDriverName, "SQLite3"},
               {"UserId", QV_DB_ConnSetUserId, QV_DB_ConnGetUserId, "operador"},
               {"Password", QV_DB_ConnSetPassword, QV_DB_ConnGetPassword, " s3cr;et} "},
               {"ConnData", QV_DB_ConnSetConnData, QV_DB_ConnGetConnData, ";trusted_connection=yes;;"}};
  for (const auto& c : cases) {
    ASSERT_EQ(c.write("DEFAULT", c.value), 0) << c.name;  // names in any case
    std::string buffer(100, ' ');
    EXPECT_EQ(c.read("Default", buffer, 100), 0) << c.name;
    // The rest of the length given is filled with blanks: "ulksql" takes 6 characters and 94
    // blanks follow.
    EXPECT_EQ(buffer, c.value + std::string(100 - c.value.size(), ' ')) << c.name;

    std::string shorter(40, '#');
    EXPECT_EQ(c.read("Default", shorter, 3), 0) << c.name;  // the length given is shorter
    // Only the first 3 characters are written, "ulk" for "ulksql", and the 37 after them stay as
    // they were.
    EXPECT_EQ(shorter, c.value.substr(0, 3) + std::string(37, '#')) << c.name;
    std::string small(2, '#');
    EXPECT_EQ(c.read("Default", small, 100), 0) << c.name;  // the buffer is shorter
    EXPECT_EQ(small, c.value.substr(0, 2)) << c.name;
    std::string none;
    EXPECT_EQ(c.read("Default", none, 100), 0) << c.name;
    EXPECT_EQ(none, "");
    // A negative length is no error.
    EXPECT_EQ(c.read("Default", shorter, -5), 0) << c.name;
    EXPECT_EQ(c.read("Nowhere", buffer, 100), st::kNoSuchDatastore) << c.name;
  }
  short prompt = -1;
  EXPECT_EQ(QV_DB_ConnSetPrompt("Default", 3), 0);
  EXPECT_EQ(QV_DB_ConnGetPrompt("default", prompt), 0);
  EXPECT_EQ(prompt, 3);
  // After the end both reading and writing a setting are refused, even for a name that was
  // declared.
  QV_DB_End();
  std::string buffer(10, ' ');
  EXPECT_EQ(QV_DB_ConnGetDSName("Default", buffer, 10), st::kNotStarted);
  EXPECT_EQ(QV_DB_ConnSetPassword("Default", "x"), st::kNotStarted);
}

TEST_F(Settings, TheConnectionTypeChoosesTheNameThatReachesTheDriverManager) {
  QV_DB_ConnSetDSName("Default", "ulksql");
  QV_DB_ConnSetFileDSName("Default", "f.dsn");
  QV_DB_ConnSetDriverName("Default", "SQLite3");
  struct Case {
    short type;
    const char* expected;
  } cases[] = {
      {0, "FILEDSN=f.dsn;DSN=ulksql;DRIVER=SQLite3"}, {1, "DSN=ulksql"}, {2, "FILEDSN=f.dsn"}, {3, "DRIVER=SQLite3"}};
  for (const auto& c : cases) {
    // The values follow the order of the struct's members: data source, file data source, driver,
    // then three left empty. A member added or moved there changes what this line sets.
    qvdata::DatastoreSettings s{"ulksql", "f.dsn", "SQLite3", "", "", ""};
    // Indexed by the connection type, so the order has to match the numbers: 0 writes all three
    // names, 1 the data source, 2 the file data source and 3 the driver.
    static constexpr qvdata::ConnectBy kBy[] = {qvdata::ConnectBy::any, qvdata::ConnectBy::data_source,
                                                qvdata::ConnectBy::file_data_source, qvdata::ConnectBy::driver};
    s.by = kBy[c.type];
    EXPECT_EQ(qvdata::build_connection_string(s), c.expected);
    EXPECT_EQ(QV_DB_ConnSetConnType("Default", c.type), 0);
  }
  EXPECT_EQ(QV_DB_ConnSetConnType("Default", 4), st::kBadArgument);

  // Through the driver alone, with the database as extra data: no data source needed.
  QV_DB_ConnSetConnType("Default", 3);
  // The file direct.db appears only if the extra data reached the driver, which the last check
  // relies on.
  QV_DB_ConnSetConnData("Default", "Database=" + (dir / "direct.db").string());
  short h = -1;
  ASSERT_EQ(QV_DB_Connect("Default", h), 0);
  EXPECT_EQ(QV_DB_OpenConnection(h), 0) << first_error(h);
  EXPECT_TRUE(dir.exists("direct.db"));
}

TEST_F(Settings, TheServerKindDeclaredAnswersForTheDriver) {
  testing_support::FakeDatabase db;
  db.dbms = "Some DBMS";
  testing_support::use_fake(db);
  short h = -1;
  ASSERT_EQ(QV_DB_Connect("Default", h), 0);
  ASSERT_EQ(QV_DB_OpenConnection(h), 0);
  short kind = -1;
  EXPECT_EQ(QV_DB_GetDBMS(h, kind), 1);
  // A product name the library does not know still counts as an answer: the call returns 1 with
  // kOther.
  EXPECT_EQ(kind, qvdata::dbms::kOther);
  // The declared kind takes effect on the open connection at once, without opening it again, and
  // goes before what the driver reports.
  EXPECT_EQ(QV_DB_ConnSetServer("Default", qvdata::dbms::kOracle), 0);
  EXPECT_EQ(QV_DB_GetDBMS(h, kind), 1);
  EXPECT_EQ(kind, qvdata::dbms::kOracle);
  EXPECT_EQ(QV_DB_ConnSetServer("Default", -1), st::kBadArgument);
  EXPECT_EQ(QV_DB_ConnSetWinHnd("Default", 12345), 0);
  EXPECT_EQ(QV_DB_ConnSetWinHnd("Nowhere", 12345), st::kNoSuchDatastore);
}

TEST_F(Settings, TheHandleOfADatastoreIsTheOneItsConnectionGot) {
  // Starts at 5 so that the -1 is seen to be written by the call, which returns 0 for a declared
  // datastore even when it has no connection.
  short h = 5;
  EXPECT_EQ(QV_DB_GetConnId("Default", h), 0);
  EXPECT_EQ(h, -1);  // no connection yet
  short made = -1;
  ASSERT_EQ(QV_DB_Connect("Default", made), 0);
  // Names are compared without regard to case or to blanks around them.
  EXPECT_EQ(QV_DB_GetConnId(" default ", h), 0);
  EXPECT_EQ(h, made);
  EXPECT_EQ(QV_DB_GetConnId("Nowhere", h), st::kNoSuchDatastore);
}

TEST_F(Settings, ThePasswordReachesTheDriverButNoErrorText) {
  const std::string password = "Top-Secret-Word";
  QV_DB_ConnSetConnType("Default", 3);
  QV_DB_ConnSetDriverName("Default", "NoSuchDriver");
  QV_DB_ConnSetPassword("Default", password);
  short h = -1;
  ASSERT_EQ(QV_DB_Connect("Default", h), 0);
  EXPECT_NE(QV_DB_OpenConnection(h), 0);
  // Reads the first error and up to two more. The status is not checked, as there may be fewer;
  // the buffer then stays blank and the search finds nothing.
  for (short (*read)(short, short, std::string&, short, std::string&, int&) :
       {QV_DB_GetFirstConnError, QV_DB_GetNextConnError, QV_DB_GetNextConnError}) {
    std::string message(300, ' '), state(10, ' ');
    int native = 0;
    read(h, 300, message, 10, state, native);
    EXPECT_EQ(message.find(password), std::string::npos) << message;
  }

  // The password occurs twice, because every occurrence has to be replaced and not just the first.
  qvdata::Diags diags{{"login failed for PWD=" + password + "; retry " + password, "28000", 18456}};
  qvdata::redact(diags, password);
  EXPECT_EQ(diags[0].message, "login failed for PWD=****; retry ****");
  qvdata::Diags short_one{{"a b c", "28000", 1}};
  qvdata::redact(short_one, "a");  // marking every "a" would show it
  EXPECT_EQ(short_one[0].message, "a b c");

  std::string held = password;
  // The address and capacity are taken before the call, since the string is empty afterwards. The
  // last check looks at the whole buffer, so scrub has to zero it in place; if it released the
  // memory, this pointer would no longer be valid.
  const char* bytes = held.data();
  const std::size_t room = held.capacity();
  qvdata::scrub(held);
  EXPECT_TRUE(held.empty());
  EXPECT_EQ(std::string(bytes, room), std::string(room, '\0'));
}

}  // namespace
