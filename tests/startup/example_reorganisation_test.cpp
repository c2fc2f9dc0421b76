// Whole unattended runs over the example reorganisation, killed or failing part way.
// Each run is a child process, killed for real.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/qvdata/session.h"
#include "platform/tables/table.h"
#include "tests/startup/child_run.h"
#include "tests/support/work_dir.h"

namespace fs = std::filesystem;
using testing_support::ChildRun;
using testing_support::run_child;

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

class ExampleReorganisation : public testing::Test {
 protected:
  void SetUp() override {
    pristine_ = work_ / "pristine";
    ASSERT_EQ(
        std::system(
            ("python3 '" QV_SOURCE_DIR "/examples/reorganise/make' '" + pristine_.string() + "' >/dev/null").c_str()),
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

TEST_F(ExampleReorganisation, AKilledRunIsFinishedByTheNextRun) {
  // Once one of its ALTER statements had committed, every later run aborted on the column
  // that was there already, and the reorganisation could never be completed.
  const fs::path whole = copy("whole");
  const ChildRun straight = run_child(whole);
  ASSERT_EQ(straight.status, 0) << straight.output;
  const std::string expected = schema_of(whole);
  ASSERT_NE(expected.find("CDocuApUsu"), std::string::npos);

  int statements = 0;
  for (int n = 1;; ++n) {
    const fs::path dir = copy("killed-" + std::to_string(n));
    const ChildRun killed =
        run_child(dir, [n] { qvdata::set_session_factory([n] { return std::make_unique<KillingSession>(n); }); });
    if (killed.signal != SIGKILL) {  // the run has fewer statements: it completed
      EXPECT_EQ(killed.status, 0) << killed.output;
      break;
    }
    statements = n;
    const ChildRun next = run_child(dir);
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

TEST_F(ExampleReorganisation, AnErrorWithATableOpenEndsTheRunWithItsOwnMessage) {
  // Such an error ended in a double free at the program's end (SIGABRT), and the retry of
  // the copy-model request showed "Alias name QV_CMDL is already in use" instead.
  struct Case {
    const char* what;
    std::vector<tables::Field> fields;
    const char* message;
  } cases[] = {
      {"a text field", {tables::text_field("MODEL_NUM", 5)}, "Error 9: "},
      {"no field of that name", {tables::number_field("OTHER", 5)}, "Error 12: "},
  };
  for (const Case& c : cases) {
    const fs::path dir = copy(c.what);
    fs::remove(dir / "QV_CMDL.DBF");
    tables::Table::create((dir / "QV_CMDL.DBF").string(), c.fields)->close();
    const ChildRun run = run_child(dir);
    EXPECT_EQ(run.signal, 0) << c.what << ":\n" << run.output;
    EXPECT_EQ(run.status, desktop::status::kRuntimeError) << c.what << ":\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ":\n" << run.output;
    EXPECT_EQ(run.output.find("already in use"), std::string::npos) << c.what << ":\n" << run.output;
  }
}

TEST_F(ExampleReorganisation, AReaderThatStopsReadingEndsTheEchoNotTheRun) {
  // "qvreorg -NOGUI | head -3" died of SIGPIPE half way through.
  const fs::path dir = copy("closed-output");
  const ChildRun run = run_child(dir, [] {
    keep_running_on_output_errors();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    ::dup2(ends[1], 1);
  });
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, desktop::status::kDone) << run.output;
  EXPECT_TRUE(fs::exists(dir / "CPYMDL.DAT"));
  EXPECT_FALSE(fs::exists(dir / "REORGPGM.GEN"));
}
