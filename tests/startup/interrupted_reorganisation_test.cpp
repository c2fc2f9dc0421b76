// A reorganisation killed right after any of its statements is finished by the next run.
// Each run is a child process, killed for real; the example reorganisation is the input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/desktop/qt_dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/qvdata/session.h"
#include "startup/entry.h"
#include "tests/support/work_dir.h"

namespace fs = std::filesystem;

namespace {

// An ODBC session whose process is killed as soon as its nth statement has run.
class KillingSession : public qvdata::Session {
 public:
  explicit KillingSession(int kill_after) : inner_(qvdata::make_odbc_session()), kill_after_(kill_after) {}
  bool connect(const qvdata::ConnectOptions& options, qvdata::Diags& diags) override {
    return inner_->connect(options, diags);
  }
  bool execute(const std::string& sql, qvdata::Diags& diags) override {
    const bool ok = inner_->execute(sql, diags);
    if (++executed_ == kill_after_) ::raise(SIGKILL);
    return ok;
  }
  std::optional<std::string> dbms_name(qvdata::Diags& diags) override { return inner_->dbms_name(diags); }
  std::unique_ptr<qvdata::StatementDriver> new_statement(const qvdata::CursorOptions& cursor,
                                                         qvdata::Diags& diags) override {
    return inner_->new_statement(cursor, diags);
  }
  bool end_transaction(bool commit, qvdata::Diags& diags) override { return inner_->end_transaction(commit, diags); }

 private:
  std::unique_ptr<qvdata::Session> inner_;
  int kill_after_;
  int executed_ = 0;
};

struct RunOutcome {
  bool killed = false;
  int status = -1;
  std::string output;
};

// Runs "qvreorg -NOGUI" in dir as a child process, killed after its nth statement (never
// when kill_after is 0).
RunOutcome run_in(const fs::path& dir, int kill_after) {
  const fs::path out = dir / "run.out";
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    fs::current_path(dir);
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    if (kill_after > 0)
      qvdata::set_session_factory([kill_after] { return std::make_unique<KillingSession>(kill_after); });
    desktop::UnattendedDialogs unattended;
    desktop::set_dialogs(&unattended);
    int status = 100;
    try {
      status = menu("-NOGUI");
    } catch (const desktop::ProgramEnd& end) {
      status = end.status;
    }
    std::cout.flush();
    std::fflush(nullptr);
    ::_exit(status);
  }
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  RunOutcome run;
  run.killed = WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL;
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

std::string command_output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

// The database's schema as SQLite's own shell prints it.
std::string schema_of(const fs::path& dir) {
  return command_output("sqlite3 '" + (dir / "ulksql.db").string() + "' .schema");
}

class InterruptedReorganisation : public testing::Test {
 protected:
  void SetUp() override {
    pristine_ = work_ / "pristine";
    ASSERT_EQ(std::system(("python3 '" QV_SOURCE_DIR "/examples/reorganise/make' '" + pristine_.string() + "' >/dev/null")
                              .c_str()),
              0);
  }
  // A fresh copy of the example's working directory.
  fs::path copy(const std::string& name) {
    const fs::path dir = work_ / name;
    fs::copy(pristine_, dir, fs::copy_options::recursive);
    std::ofstream(dir / "odbc.ini") << "[ulksql]\nDriver=SQLite3\nDatabase=" << (dir / "ulksql.db").string() << "\n";
    return dir;
  }

  testing_support::WorkDir work_;
  fs::path pristine_;
};

}  // namespace

TEST_F(InterruptedReorganisation, AKilledRunIsFinishedByTheNextRun) {
  // Once one of its ALTER statements had committed, every later run aborted on the column
  // that was there already, and the reorganisation could never be completed.
  const fs::path whole = copy("whole");
  const RunOutcome straight = run_in(whole, 0);
  ASSERT_EQ(straight.status, 0) << straight.output;
  const std::string expected = schema_of(whole);
  ASSERT_NE(expected.find("CDocuApUsu"), std::string::npos);

  int statements = 0;
  for (int n = 1;; ++n) {
    const fs::path dir = copy("killed-" + std::to_string(n));
    const RunOutcome killed = run_in(dir, n);
    if (!killed.killed) {  // the run has fewer statements: it completed
      EXPECT_EQ(killed.status, 0) << killed.output;
      break;
    }
    statements = n;
    const RunOutcome next = run_in(dir, 0);
    EXPECT_EQ(next.status, 0) << "killed after statement " << n << ":\n" << next.output;
    EXPECT_NE(next.output.find("QVReorgOk\n"), std::string::npos) << "killed after statement " << n;
    EXPECT_EQ(schema_of(dir), expected) << "killed after statement " << n;
    EXPECT_FALSE(fs::exists(dir / "REORGPGM.GEN")) << n;
    EXPECT_FALSE(fs::exists(dir / "REORGTBL.QSD")) << n;
    EXPECT_TRUE(fs::exists(dir / "CPYMDL.DAT")) << n;
    fs::remove_all(dir);
  }
  EXPECT_GE(statements, 13);  // the lock, four ALTERs and four indexes dropped and made
}
