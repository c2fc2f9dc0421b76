// Exclusive and shared opens, within this program and across processes.
#include <sys/wait.h>
#include <unistd.h>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::TablesTest;

namespace {

// A second process that opens the table with the mode and holds it until told to let go.
class Holder {
 public:
  // Each pipe carries one byte: ready_ from the child once its open has succeeded or failed,
  // release_ from the parent when the child may close. The constructor returns after the ready
  // byte has arrived, so a test can rely on the table being held from its next line on.
  Holder(const std::string& path, Mode mode) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    // The child leaves through _exit on each path here; returning would run the rest of the test a
    // second time in the copied process.
    if (pid_ == 0) {
      // Stays 'x' until the open has succeeded, so a failed open sends a byte that the parent
      // takes as failure instead of waiting for one.
      char c = 'x';
      try {
        auto t = Table::open(path, {.mode = mode});
        c = 'r';
        if (write(ready_[1], &c, 1) != 1) _exit(2);
        // Blocks with the table open until release() writes its byte.
        if (read(release_[0], &c, 1) != 1) _exit(2);
        t->close();
      } catch (...) {
        if (write(ready_[1], &c, 1) != 1) _exit(2);
        _exit(1);
      }
      _exit(0);
    }
    char c = 0;
    if (read(ready_[0], &c, 1) != 1 || c != 'r') throw std::runtime_error("the other process could not open the table");
  }
  // Lets the other process close the table and end; returns its exit status.
  int release() {
    const char c = 'g';
    if (write(release_[1], &c, 1) != 1) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as reaped, so the destructor does not write to it and wait for it again.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Holder() {
    if (pid_ > 0) release();
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
  }

 private:
  int ready_[2]{-1, -1};
  int release_[2]{-1, -1};
  pid_t pid_ = -1;
};

}  // namespace

TEST_F(TablesTest, AnExclusiveOpenInAnotherProcessRefusesOthersUntilReleased) {
  Table::create("MREODB.DBM", {text_field("name", 10)})->close();
  Holder other("MREODB.DBM", Mode::exclusive);
  std::string message;
  // A shared open and an exclusive one are refused with different errors. The message carries the
  // file's name in capitals although this open asked in lower case.
  EXPECT_EQ(error_of([] { Table::open("mreodb.dbm"); }, &message), desktop::error::kFileInUseByOther);
  EXPECT_NE(message.find("MREODB.DBM"), std::string::npos) << message;
  EXPECT_EQ(error_of([] { Table::open("MREODB.DBM", {.mode = Mode::exclusive}); }, &message),
            desktop::error::kFileAccessDenied);
  EXPECT_NE(message.find("MREODB.DBM"), std::string::npos) << message;
  // Creating would replace the table, so it is refused as well while another process holds it.
  EXPECT_EQ(error_of([] { Table::create("MREODB.DBM", {text_field("x", 1)}); }), desktop::error::kFileAccessDenied);
  EXPECT_EQ(other.release(), 0);
  EXPECT_EQ(error_of([] { Table::open("MREODB.DBM", {.mode = Mode::exclusive}); }), 0);
}

TEST_F(TablesTest, SharedOpensCoexistAndSeeEachOthersWrites) {
  Table::create("t.dbf", {text_field("name", 10)})->close();
  {
    Holder other("t.dbf", Mode::shared);
    // One shared open elsewhere is enough to refuse an exclusive one, while the shared open on the
    // next line goes through and can write.
    EXPECT_EQ(error_of([] { Table::open("t.dbf", {.mode = Mode::exclusive}); }), desktop::error::kFileAccessDenied);
    auto t = Table::open("t.dbf");
    t->append({{"name", "mine"}});
    EXPECT_EQ(other.release(), 0);
  }
  auto a = Table::open("t.dbf");
  auto b = Table::open("t.dbf");  // a second open in this program, shared as well
  a->append({{"name", "from a"}});
  // Record 1 is "mine" from the block above and record 2 is "from a". Moving b there has to pick
  // up a record that was appended after b was opened.
  b->go_bottom();
  EXPECT_EQ(values::rtrim(b->text("name")), "from a");
  b->go_top();
  b->replace("name", std::string("changed"));
  a->go_to(1);
  EXPECT_EQ(values::rtrim(a->text("name")), "changed");
  EXPECT_EQ(b->record_count(), 2u);
  // Opens within this program are refused with kFileInUse, where a holder in another process gave
  // kFileAccessDenied.
  EXPECT_EQ(error_of([] { Table::open("t.dbf", {.mode = Mode::exclusive}); }), desktop::error::kFileInUse);
}
