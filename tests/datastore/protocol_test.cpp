// The statement protocol over a scripted database, for every DBMS kind and outcome.
#include "datastore/protocol.h"

#include <gtest/gtest.h>

#include "datastore/connection.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/names/names.h"
#include "platform/qvdata/qvdata.h"
#include "startup/ground/shared.h"
#include "tests/support/fake_session.h"
#include "tests/support/program_end.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::FakeDatabase;

// Each test queues failures on db, lets the protocol judge them, and reads the verdict from the
// returned code, from shared() and from the boxes that dialogs records. SetUp connects as SQL
// Server. An abort takes the connection down, so a test that goes on after one calls connect()
// again.
class Protocol : public testing::Test {
 protected:
  void SetUp() override { connect(); }

  void connect(const char* dbms = "Microsoft SQL Server") {
    // A null dbms makes the scripted database report no kind at all, which is how the "Could not
    // get DBMS information" text is reached.
    db.dbms = dbms ? std::optional<std::string>(dbms) : std::nullopt;
    testing_support::use_fake(db);
    qv_csc01();
    // A failed ASSERT leaves only this helper. Under SetUp that still skips the test body, but a
    // test that calls connect() itself runs on.
    ASSERT_GE(shared().hconn_default, 0);
    ASSERT_TRUE(shared().qvconnected);
  }

  // Executes one statement that fails as told and hands its status to the protocol.
  int run_failing(int native, const std::string& message, const std::string& mask = "",
                  const std::string& state = "HY000") {
    // The failure must be queued first, because the next statement executed takes it.
    db.fail_next(native, message, state);
    // This goes around run_statement and its repeat loop, so a lock comes back as code 103 with
    // qv_eop set instead of being tried again.
    const short status = QV_DB_ExecImm(shared().hconn_default, "", "STATEMENT");
    return Qv_odbc_mrc(status, {.mask = mask, .dbms = 3});
  }

  // Runs call, which must end the program; returns the text of the box it showed.
  template <class F>
  std::string abort_text(F&& call) {
    EXPECT_EQ(testing_support::ended_with(call), desktop::status::kAborted);
    EXPECT_FALSE(shared().qvconnected);
    // Boxes pile up over several aborts in one test, so the last one belongs to this call.
    return dialogs.shown().empty() ? "" : dialogs.shown().back().text;
  }

  testing_support::WorkDir dir;
  FakeDatabase db;
  desktop::ScriptedDialogs dialogs;
  // Built from dialogs and therefore declared after it; destruction runs in reverse, so the scope
  // ends while dialogs still exists.
  desktop::ScopedDialogs scoped{dialogs};
};

// Fills up with blanks to 200 characters, so "oops" gets 196. The text may not be longer than 200,
// since the subtraction is unsigned.
std::string padded(const std::string& text) { return text + std::string(200 - text.size(), ' '); }

TEST_F(Protocol, SqlServerOutcomes) {
  // FNF silences the box for a missing object (3701) but leaves a lock (1222) as it was: code 103
  // with qv_eop 1. Under ULCK the lock error 903 gives the same code with qv_eop 0.
  struct Case {
    int native;
    const char* mask;
    int code;
    int eop;
    bool box;
  } cases[] = {{3701, "FNF", 105, 0, false}, {3701, "", 105, 0, true},     {4902, "", 105, 0, true},
               {2627, "", 1, 0, false},      {2601, "UDK", 1, 0, false},   {100, "", 101, 0, false},
               {1222, "", 103, 1, false},    {903, "ULCK", 103, 0, false}, {1222, "FNF", 103, 1, false}};
  for (const auto& c : cases) {
    // Without this, the box of the second row would be counted again in the rows after it.
    dialogs.clear();
    EXPECT_EQ(run_failing(c.native, "msg", c.mask), c.code) << c.native << " " << c.mask;
    EXPECT_EQ(shared().qv_eop, c.eop) << c.native << " " << c.mask;
    EXPECT_EQ(shared().qv_dbe, c.native);
    EXPECT_EQ(dialogs.shown().size(), c.box ? 1u : 0u) << c.native << " " << c.mask;
  }
}

// The blank in "Error: 3701" belongs to the number, set to the right in five places; -10000, in
// the abort texts below, is wider and follows the colon directly.
TEST_F(Protocol, TheShownErrorHasTheNumberInFiveAndTheMessageUnchanged) {
  dialogs.answer(desktop::box::kAnswerCancel);  // Cancel goes on exactly like OK
  EXPECT_EQ(run_failing(3701, "[SQLite]no such table: X (1)"), 105);
  EXPECT_EQ(shared().qv_eop, 0);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text,
            "Error: 3701. The text for the message is: \"" + padded("[SQLite]no such table: X (1)") + "\"");
  EXPECT_EQ(dialogs.shown()[0].style, desktop::box::kOkCancel);
}

TEST_F(Protocol, SuccessClearsTheErrorAndStillCallsTheHook) {
  int hooked = 0;
  names::programs().add("myhook", [&] { ++hooked; });
  // Registered as "myhook" and named here in capitals: the lookup ignores case.
  shared().qvcserh = "MYHOOK";
  // Stale values, so that the clearing by a success can be seen.
  shared().qv_dbe = 7;
  shared().qv_dbt = "old";
  EXPECT_EQ(Qv_odbc_mrc(0), 0);
  EXPECT_EQ(shared().qv_eop, 0);
  EXPECT_EQ(shared().qv_dbe, 0);
  EXPECT_EQ(shared().qv_dbt, "");
  EXPECT_EQ(hooked, 1);
  run_failing(3701, "x", "FNF");
  EXPECT_EQ(hooked, 2);
  // The hook holds a reference to the local counter, so it has to go before the test returns.
  names::programs().remove("myhook");
}

TEST_F(Protocol, AnObjectHookRunsOnlyWhileItsObjectExists) {
  int hooked = 0;
  shared().qvcserh = "oform.ErrorHandler()";
  Qv_odbc_mrc(0);
  EXPECT_EQ(hooked, 0);
  // The handler is registered under the object's name alone, without the method, and again in
  // another case than the hook text uses.
  error_handlers().add("OFORM", [&] { ++hooked; });
  Qv_odbc_mrc(0);
  EXPECT_EQ(hooked, 1);
  error_handlers().remove("oform");
}

TEST_F(Protocol, AbortTextsByteForByte) {
  // A status of 0 does not help here: the negative connection handle alone ends the run. It is
  // printed in ten places.
  EXPECT_EQ(abort_text([] { Qv_odbc_mrc(0, {.connid = -1}); }), "Invalid connection handle. (        -1) Aborting.");
  connect();
  EXPECT_EQ(abort_text([&] { run_failing(0, "", "", ""); }),
            "An error has ocurred. There is no information to display.(         0        -1) Aborting.");
  connect();
  // The trailing blanks of the message are cut before the closing quote.
  EXPECT_EQ(abort_text([&] { run_failing(2714, "There is already an object named 'T'.   "); }),
            "Error: 2714. The text for the message is: \"There is already an object named 'T'.\" Aborting.");
  connect();
  // With a message but no native number, the number shown is -10000, and the message is padded and
  // followed by its SQLState.
  EXPECT_EQ(abort_text([&] { run_failing(0, "oops", "", "42000"); }),
            "Error:-10000. The text for the message is: \"" + padded("oops") + " SQLState:42000\" Aborting.");
  connect(nullptr);
  EXPECT_EQ(abort_text([&] { run_failing(5, "boom"); }),
            "Could not get DBMS information.(The DBMS could not be identified.HY000         0        -1) Aborting.");
}

// No map applies to Firebird here, so the wording decides: "Login failed" aborts and "login
// failed" does not. A native number of 0 aborts whatever the message says.
TEST_F(Protocol, WithoutAMapTheFallbackWordsDecideInTheirExactCase) {
  struct Case {
    int native;
    const char* message;
    bool aborts;
  } cases[] = {{18456, "Login failed for user 'x'", true},
               {1, "ORA: logon denied", true},
               {2, "communications link failure", true},
               {3, "incorrect syntax", true},
               {4, "login failed", false},
               {5, "Incorrect syntax", false},
               {6, "something else", false},
               {0, "no number", true}};
  for (const auto& c : cases) {
    connect("Firebird");
    dialogs.clear();
    // The checks inside run only if run_failing returns; a row that aborts skips them and is
    // judged by has_value() afterwards.
    const bool aborted = testing_support::ended_with([&] {
                           EXPECT_EQ(run_failing(c.native, c.message), 0) << c.message;
                           EXPECT_EQ(shared().qv_eop, 0);
                           EXPECT_EQ(shared().qv_dbe, c.native);
                         }).has_value();
    EXPECT_EQ(aborted, c.aborts) << c.message;
    EXPECT_EQ(dialogs.shown().size(), c.aborts ? 1u : 0u) << c.message;
  }
}

TEST_F(Protocol, EachDbmsKindTakesItsOwnMap) {
  struct Case {
    const char* dbms;
    int native;
    const char* message;
    // 999 is no code of the protocol but this test's own mark for a run that ended. The Firebird
    // row gets 1 for 1062 from a message marked "[MySQL]", while the SQL Server row ends the
    // program.
    int code;
  } cases[] = {{"Oracle", 942, "x", 105},
               {"DB2/NT", -204, "x", 105},
               {"DB2 UDB for AS/400", -913, "x", 103},
               {"Informix", -206, "x", 105},
               {"PostgreSQL", -1, "relation t does not exist", 105},
               {"MySQL", 1146, "x", 105},
               {"MySQL", 4000, "x", 0},
               {"Firebird", 1062, "[MySQL] duplicate", 1},
               {"Microsoft SQL Server", 1062, "[mysql] 1062", 999}};
  for (const auto& c : cases) {
    connect(c.dbms);
    int code = -1;
    if (testing_support::ended_with([&] { code = run_failing(c.native, c.message, "FNF,ULCK"); })) code = 999;
    EXPECT_EQ(code, c.code) << c.dbms << " " << c.native;
  }
}

TEST_F(Protocol, TheLoopRepeatsALockedStatementUntilItGoesThrough) {
  // Two locked attempts and then a free one make the three executions expected below.
  db.fail_next(1222, "Lock request time out period exceeded.");
  db.fail_next(1222, "Lock request time out period exceeded.");
  db.executed.clear();
  run_statement("UPDATE T SET a = 1");
  EXPECT_EQ(db.executed.size(), 3u);
  EXPECT_EQ(shared().qv_eop, 0);
  EXPECT_EQ(shared().qv_err, 0);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Protocol, ALockThatOutlivesTheBoundAbortsWithTheDbmsMessage) {
  shared().qv_lock_bound = 0.2;
  // Enough failures that the bound of 0.2 s should run out before the queue does; an emptied queue
  // would let the statement succeed.
  for (int i = 0; i < 100; ++i) db.fail_next(1222, "Lock request time out period exceeded.");
  EXPECT_EQ(abort_text([] { run_statement("UPDATE T SET a = 1"); }),
            "Error: 1222. The text for the message is: \"Lock request time out period exceeded.\" Aborting.");
  EXPECT_GT(db.executed.size(), 1u);
}

}  // namespace
