// Buffered changes and record locks, within this program and across processes.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::TablesTest;

namespace {

// Runs work in a child process on its own open of the table; returns its exit status
// (0 when work returned true).
int in_other_process(const std::string& path, const std::function<bool(Table&)>& work) {
  // The child starts with a copy of the parent's memory, so it opens the table itself: what it
  // sees and locks then belongs to its own open and process.
  const pid_t pid = fork();
  if (pid == 0) {
    // Stays false when opening or the work throws, so an exception in the child reaches the parent
    // as exit status 1.
    bool ok = false;
    try {
      auto t = Table::open(path);
      ok = work(*t);
      t->close();
    } catch (...) {
    }
    // Leaves without running destructors or exit handlers, so the child does not close the tables
    // it inherited from the test or go on into the test runner.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that was ended by a signal gives -1, which neither a check for 0 nor one for 1 takes
  // as an answer.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BufferTest : public TablesTest {
 protected:
  void SetUp() override {
    auto t = Table::create("orders.dbf", {text_field("client", 10), number_field("total", 8, 2), memo_field("notes")});
    t->append({{"client", std::string("ACME")}, {"total", 10.0}, {"notes", std::string("first")}});
    t->append({{"client", std::string("BETA")}, {"total", 20.0}});
    t->close();
  }
  // Reads through an open of its own and so shows what is in the file, not what another open still
  // holds in its buffer. The field is 10 wide, hence the trim.
  static std::string stored_client(std::uint32_t recno) {
    auto t = Table::open("orders.dbf");
    t->go_to(recno);
    return values::rtrim(t->text("client"));
  }
};

}  // namespace

TEST_F(BufferTest, ChangesStayInTheBufferUntilWrittenAndShowTheValueAsFirstRead) {
  // Record 2 is changed before record 1, yet changed_records lists them as 1, 2: in record order,
  // not in the order of the changes.
  auto t = Table::open("orders.dbf");
  t->set_buffering(true);
  t->go_to(2);
  t->replace({{"client", std::string("GAMMA")}, {"total", 25.0}});
  t->go_to(1);
  t->replace("notes", std::string("changed"));
  EXPECT_EQ(t->changed_records(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(stored_client(2), "BETA");  // nothing written yet
  t->go_to(2);
  EXPECT_EQ(values::rtrim(t->text("client")), "GAMMA");  // this open sees its change
  EXPECT_EQ(values::rtrim(std::get<std::string>(t->old_value("client"))), "BETA");
  EXPECT_EQ(std::get<double>(t->stored_value("total")), 20.0);
  t->go_to(1);
  EXPECT_EQ(std::get<std::string>(t->old_value("notes")), "first");
  EXPECT_EQ(t->text("notes"), "changed");

  t->write_buffer();
  EXPECT_TRUE(t->changed_records().empty());
  EXPECT_EQ(stored_client(2), "GAMMA");
  // A fresh open stands on record 1, so its notes can be read without go_to.
  auto other = Table::open("orders.dbf");
  EXPECT_EQ(other->text("notes"), "changed");
}

TEST_F(BufferTest, RevertDropsTheChangesAndReleasesTheLocks) {
  auto t = Table::open("orders.dbf");
  t->set_buffering(true);
  t->go_to(1);
  t->replace("client", std::string("LOST"));
  // The lock is taken by hand besides the change, so the test can see that one revert_buffer call
  // clears both.
  ASSERT_TRUE(t->lock_record(1));
  t->revert_buffer();
  EXPECT_EQ(values::rtrim(t->text("client")), "ACME");
  EXPECT_TRUE(t->changed_records().empty());
  EXPECT_TRUE(t->locked_records().empty());
  EXPECT_EQ(stored_client(1), "ACME");
}

// Three values of one field are kept apart: 20 as first read, 99 as now stored by the other
// process, and 21 in the buffer. Since the first two differ, the write is refused.
TEST_F(BufferTest, AChangeByAnotherProcessShowsAsTheStoredValueAndRefusesTheWrite) {
  auto t = Table::open("orders.dbf");
  t->set_buffering(true);
  t->go_to(2);
  t->replace("total", 21.0);
  ASSERT_EQ(in_other_process("orders.dbf",
                             [](Table& o) {
                               o.go_to(2);
                               o.replace("total", 99.0);
                               return true;
                             }),
            0);
  EXPECT_EQ(std::get<double>(t->old_value("total")), 20.0);
  EXPECT_EQ(std::get<double>(t->stored_value("total")), 99.0);
  EXPECT_EQ(t->number("total"), 21.0);
  std::string message;
  EXPECT_EQ(error_of([&] { t->write_buffer(); }, &message), desktop::error::kUpdateConflict);
  EXPECT_NE(message.find("Record 2"), std::string::npos) << message;
  EXPECT_EQ(t->changed_records(), std::vector<std::uint32_t>{2});  // kept for the user to decide
  // Forcing skips the comparison, so 21 replaces the 99 of the other process, as a second process
  // then confirms.
  t->write_buffer(/*force=*/true);
  EXPECT_EQ(in_other_process("orders.dbf",
                             [](Table& o) {
                               o.go_to(2);
                               return o.number("total") == 21.0;
                             }),
            0);
}

TEST_F(BufferTest, ARecordLockHoldsOffOtherProcessesUntilWrittenRevertedOrClosed) {
  const auto other_can_write = [] {
    return in_other_process("orders.dbf", [](Table& o) {
             o.go_to(1);
             o.replace("total", 1.0);
             return true;
           }) == 0;
  };
  // Asks by locking, which leaves the record as it is, whereas other_can_write changes the total
  // when it succeeds. The child's lock ends with the child.
  const auto other_can_lock = [] {
    return in_other_process("orders.dbf", [](Table& o) { return o.lock_record(1); }) == 0;
  };
  auto t = Table::open("orders.dbf");
  t->set_buffering(true);
  ASSERT_TRUE(t->lock_record(1));
  EXPECT_TRUE(t->lock_record(1));  // held already
  EXPECT_FALSE(other_can_write());
  EXPECT_FALSE(other_can_lock());
  EXPECT_TRUE(in_other_process("orders.dbf", [](Table& o) { return o.lock_record(2); }) == 0);  // only that record

  t->go_to(1);
  t->replace("client", std::string("MINE"));
  t->write_buffer();
  EXPECT_TRUE(other_can_lock());

  ASSERT_TRUE(t->lock_record(1));
  t->revert_buffer();
  EXPECT_TRUE(other_can_lock());

  ASSERT_TRUE(t->lock_record(1));
  t->close();
  EXPECT_TRUE(other_can_write());
  // The table has two records. Locking a third raises an error, while a lock held elsewhere just
  // returns false.
  EXPECT_EQ(error_of([&] { Table::open("orders.dbf")->lock_record(3); }), desktop::error::kRecordOutOfRange);
}

TEST_F(BufferTest, AnotherOpensLockRefusesTheWriteOfThisOneWithoutWritingAnything) {
  auto mine = Table::open("orders.dbf");
  auto theirs = Table::open("orders.dbf");  // another open in this program: its locks count too
  mine->set_buffering(true);
  mine->go_to(1);
  mine->replace("client", std::string("ONE"));
  mine->go_to(2);
  mine->replace("client", std::string("TWO"));
  // Only record 2 is locked, but the buffer also holds a change to record 1. The write must find
  // the lock before it stores anything, or record 1 would already read "ONE".
  ASSERT_TRUE(theirs->lock_record(2));
  EXPECT_FALSE(mine->lock_record(2));
  EXPECT_EQ(error_of([&] { mine->write_buffer(); }), desktop::error::kRecordInUse);
  EXPECT_EQ(stored_client(1), "ACME");  // all or nothing
  theirs->go_to(1);
  // The deletion mark goes to the file at once, because theirs is not buffered. It touches record
  // 1, whose client is still waiting in the other buffer, and the later write raises no conflict:
  // it stores the field and keeps the mark.
  EXPECT_EQ(error_of([&] { theirs->mark_deleted(); }), 0);
  theirs->unlock_records();
  mine->write_buffer();
  EXPECT_EQ(stored_client(1), "ONE");
  theirs->go_to(1);
  EXPECT_TRUE(theirs->deleted());  // the buffered record kept the other open's deletion mark
}

TEST_F(BufferTest, ClosingWritesPendingChangesAndAppendsWriteAtOnce) {
  {
    auto t = Table::open("orders.dbf");
    t->set_buffering(true);
    t->go_to(1);
    t->replace("client", std::string("CLOSED"));
    // An append goes straight to the file even with buffering on, so another open counts 3 records
    // while the change to record 1 is still pending.
    t->append({{"client", std::string("NEW")}});
    EXPECT_EQ(Table::open("orders.dbf")->record_count(), 3u);
    t->close();
  }
  EXPECT_EQ(stored_client(1), "CLOSED");
  auto t = Table::open("orders.dbf");
  t->set_buffering(true);
  t->go_to(2);
  t->replace("client", std::string("OFF"));
  t->set_buffering(false);  // writes what is pending
  EXPECT_EQ(stored_client(2), "OFF");
}

TEST_F(BufferTest, PackingWritesPendingChangesFirstAndEmptyingDropsThem) {
  auto t = Table::open("orders.dbf", {.mode = Mode::exclusive});
  t->set_buffering(true);
  t->go_to(1);
  t->mark_deleted();
  t->go_to(2);
  t->replace("client", std::string("KEPT"));
  // Packing renumbers the records, so a change still held under number 2 would no longer fit its
  // record; that is why the buffer is written first.
  t->pack();  // record 2 becomes record 1: its change went to the file before
  ASSERT_EQ(t->record_count(), 1u);
  EXPECT_TRUE(t->changed_records().empty());
  EXPECT_EQ(values::rtrim(t->text("client")), "KEPT");
  // This change is pending when the table is emptied. The record appended afterwards is again
  // number 1 and must not receive it.
  t->replace("client", std::string("GONE"));
  t->zap();
  EXPECT_TRUE(t->changed_records().empty());
  t->append({{"client", std::string("NEW")}});
  t->close();
  EXPECT_EQ(stored_client(1), "NEW");
}

TEST_F(BufferTest, AChangeThatCannotBeWrittenAtCloseIsReportedNotLostSilently) {
  auto theirs = Table::open("orders.dbf");
  ASSERT_TRUE(theirs->lock_record(1));
  auto t = Table::open("orders.dbf");
  t->set_buffering(true);
  t->go_to(1);
  t->replace("client", std::string("BLOCKED"));
  // The error comes out of close itself, since the write it makes on the way meets the other
  // open's lock. The table is closed nevertheless, so the second call has nothing left to write
  // and raises nothing.
  EXPECT_EQ(error_of([&] { t->close(); }), desktop::error::kRecordInUse);
  EXPECT_EQ(error_of([&] { t->close(); }), 0);  // closed all the same
  theirs->close();
  EXPECT_EQ(stored_client(1), "ACME");
  // An exclusive open succeeds only when no other open is left, which shows that the failed close
  // gave up its file.
  EXPECT_EQ(error_of([] { Table::open("orders.dbf", {.mode = Mode::exclusive}); }), 0);  // nothing left open
}
