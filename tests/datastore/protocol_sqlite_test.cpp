// The statement protocol against the embedded SQLite through the real ODBC driver.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "datastore/connection.h"
#include "datastore/protocol.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "startup/ground/shared.h"
#include "tests/support/odbc_ini.h"
#include "tests/support/program_end.h"
#include "tests/support/run_reset.h"
#include "tests/support/work_dir.h"

namespace {

class ProtocolOnSqlite : public testing::Test {
 protected:
  void SetUp() override {
    dir.use_sqlite();
    qv_csc01();
    run_statement("CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) ");
  }

  // Holds a write lock on the database from another connection for the given time.
  std::thread hold_lock(std::chrono::milliseconds time) {
    return std::thread([path = (dir / "ulksql.db").string(), time] {
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
      std::this_thread::sleep_for(time);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
  }

  // Holds a write lock on the database from another connection until released, or for 30 s
  // at most.
  struct Holder {
    std::atomic<bool> held{false}, release{false};
    std::thread thread;
    ~Holder() {
      release = true;
      if (thread.joinable()) thread.join();
    }
  };
  void hold_until_released(Holder& holder) {
    holder.thread = std::thread([path = (dir / "ulksql.db").string(), &holder] {
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      holder.held = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!holder.release && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
    while (!holder.held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(ProtocolOnSqlite, DroppingAMissingTableUnderFnfGoesOnSilently) {
  run_statement("DROP TABLE [NOTHERE]", "FNF");
  EXPECT_EQ(shared().qv_err, 105);
  EXPECT_EQ(shared().qv_dbe, 3701);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProtocolOnSqlite, WithoutTheMaskTheErrorIsShownAndTheRunGoesOn) {
  run_statement("DROP TABLE [NOTHERE]");
  EXPECT_EQ(shared().qv_err, 105);
  EXPECT_EQ(shared().qv_eop, 0);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  const std::string message = "[SQLite]no such table: NOTHERE (1)";
  EXPECT_EQ(dialogs.shown()[0].text,
            "Error: 3701. The text for the message is: \"" + message + std::string(200 - message.size(), ' ') + "\"");
}

TEST_F(ProtocolOnSqlite, CreatingATableThatExistsAborts) {
  EXPECT_EQ(
      testing_support::ended_with([] { run_statement("CREATE TABLE [T] ([a] int NOT null , PRIMARY KEY([a])) "); }),
      desktop::status::kAborted);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text,
            "Error: 2714. The text for the message is: \"[SQLite]table [T] already exists (1)\" Aborting.");
  EXPECT_EQ(dialogs.shown()[0].style, desktop::box::kOk + desktop::box::kExclamation);
  EXPECT_FALSE(shared().qvconnected);
}

TEST_F(ProtocolOnSqlite, ALockedStatementGoesThroughOnceTheLockIsReleased) {
  std::thread other = hold_lock(std::chrono::milliseconds(700));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  run_statement("INSERT INTO T VALUES (1)");
  const auto waited = std::chrono::steady_clock::now() - start;
  other.join();
  EXPECT_EQ(shared().qv_err, 0);
  EXPECT_GE(waited, std::chrono::milliseconds(300));  // it really was held up by the lock
  EXPECT_TRUE(dialogs.shown().empty());
  run_statement("INSERT INTO T VALUES (1)");  // the row is there: a duplicate key goes on silently
  EXPECT_EQ(shared().qv_err, 1);
  EXPECT_EQ(shared().qv_dbe, 2627);
}

TEST_F(ProtocolOnSqlite, ALockThatOutlivesTheBoundAborts) {
  shared().qv_lock_bound = 0.5;
  std::thread other = hold_lock(std::chrono::milliseconds(2500));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(testing_support::ended_with([] { run_statement("INSERT INTO T VALUES (1)"); }), desktop::status::kAborted);
  other.join();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text.rfind("Error: 1222. The text for the message is: \"[SQLite]database is locked", 0),
            0u)
      << dialogs.shown()[0].text;
}

// The connection is made once, waiting no longer for a held database than a statement does:
// the run gives up after the lock bound, not after the driver's own wait of 100 s.
TEST_F(ProtocolOnSqlite, TheLockBoundHoldsWhenTheDatabaseIsHeldAsTheRunConnects) {
  qv_csend();
  Holder holder;
  hold_until_released(holder);
  shared().qv_lock_bound = 3;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(testing_support::ended_with([] {
              qv_csc01();
              run_statement("INSERT INTO T VALUES (1)");
            }),
            desktop::status::kAborted);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::seconds(3));
  EXPECT_LT(took, std::chrono::seconds(10)) << "the bound of 3 s was not honoured";
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text.rfind("Error: 1222.", 0), 0u) << dialogs.shown()[0].text;
}

// The same with the SQLite driver installed under a name of its own in odbcinst.ini: the
// session is made with the short lock wait all the same. In a process of its own, started
// with the installed drivers of the test's own odbcinst.ini (the driver manager reads where
// they are once per process).
TEST_F(ProtocolOnSqlite, TheLockBoundHoldsForTheSqliteDriverUnderAnotherName) {
  const std::string library = "Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n";
  dir.write("odbcinst.ini", "[SQLite3]\n" + library + "[Embedded]\n" + library);
  setenv("ODBCSYSINI", dir.path().c_str(), 1);
  testing_support::run_apart([&] {
    qv_csend();
    dir.write("odbc.ini", "[ulksql]\nDriver=Embedded\nDatabase=" + (dir / "ulksql.db").string() + "\n");
    testing_support::use_odbc_ini(dir / "odbc.ini");
    Holder holder;
    hold_until_released(holder);
    shared().qv_lock_bound = 3;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(testing_support::ended_with([] {
                qv_csc01();
                run_statement("INSERT INTO T VALUES (1)");
              }),
              desktop::status::kAborted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "the bound of 3 s was not honoured";
  });
  unsetenv("ODBCSYSINI");
}

}  // namespace
