// The application lock of the reorganisation on SQLite: a lock file that other sessions
// and other processes see, held until the session that took it ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/platform/qvdata/lock_statement.h"
#include "tests/platform/qvdata/sqlite_database.h"
#include "tests/support/fake_session.h"

extern char** environ;

namespace {

namespace st = qvdata::status;
using testing_support::kLockStatement;

// The lock holder in a process of its own, in the working directory.
class Holder {
 public:
  Holder() {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(QV_LOCK_HOLDER), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, QV_LOCK_HOLDER, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = fdopen(out[0], "r");
  }
  ~Holder() { end(); }

  // "<status> <native>" of its lock statement.
  std::string answer() {
    char line[64] = {};
    if (!std::fgets(line, sizeof line, stdout_)) return "(no answer)";
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  // Ends it, and with it its lock; waits until it is gone.
  void end() {
    if (pid_ <= 0) return;
    close(stdin_);
    int status = 0;
    waitpid(pid_, &status, 0);
    std::fclose(stdout_);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int stdin_ = -1;
  std::FILE* stdout_ = nullptr;
};

class SqliteLock : public testing_support::SqliteDatabase {
 protected:
  // The status of the lock statement on h, and the native number and message it left.
  std::string lock(short h) {
    const short status = QV_DB_ExecImm(h, "", kLockStatement);
    if (status == 0) return "taken";
    std::string message(200, ' '), state(10, ' ');
    int native = 0;
    QV_DB_GetFirstConnError(h, 200, message, 10, state, native);
    return std::to_string(native) + " " + message.substr(0, message.find_last_not_of(' ') + 1);
  }
  const std::string busy = "50000 The database is in use by another run.";
};

TEST_F(SqliteLock, OneSessionHoldsItUntilItEnds) {
  const short first = open("Default");
  const short second = open("Other");
  EXPECT_EQ(lock(first), "taken");
  EXPECT_EQ(lock(first), "taken");  // a second time in the same session
  EXPECT_TRUE(dir.exists("ulksql.db.qvreorg.lock"));
  EXPECT_EQ(lock(second), busy);
  EXPECT_EQ(QV_DB_CloseConnection(first), 0);
  EXPECT_EQ(lock(second), "taken");

  ASSERT_EQ(QV_DB_OpenConnection(first), 0);
  EXPECT_EQ(lock(first), busy);
  // Through a declared statement the same.
  short s = -1;
  ASSERT_EQ(QV_DB_Declare_Stmt(first, "lock", kLockStatement, "", s), 0);
  ASSERT_EQ(QV_DB_StmtPrepare(s), 0);
  EXPECT_EQ(QV_DB_StmtExecute(s), st::kError);
  QV_DB_End();  // ends every session
  short init = 0;
  QV_DB_Init(init);
  EXPECT_EQ(lock(open("Default")), "taken");
}

TEST_F(SqliteLock, AnotherProcessSeesIt) {
  {
    Holder holder;
    EXPECT_EQ(holder.answer(), "0 0");
    const short h = open();
    EXPECT_EQ(lock(h), busy);
    holder.end();
    EXPECT_EQ(lock(h), "taken");
  }
  Holder refused;
  EXPECT_EQ(refused.answer(), "-1 50000");
}

TEST_F(SqliteLock, OtherDatabasesTakeTheTextAsItStands) {
  testing_support::FakeDatabase db;
  testing_support::use_fake(db);
  const short h = open();
  EXPECT_EQ(QV_DB_ExecImm(h, "", kLockStatement), 0);
  ASSERT_EQ(db.executed.size(), 1u);
  EXPECT_EQ(db.executed[0], kLockStatement);
  EXPECT_FALSE(dir.exists("ulksql.db.qvreorg.lock"));
}

}  // namespace
