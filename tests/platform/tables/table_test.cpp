// Tables: fields and values, the record pointer, writes, packing and emptying, and the
// files left whole across failures.
#include "platform/tables/table.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::TablesTest;

namespace {

// Exercises a table through its public calls and mostly reads the result back, often through a new
// open so that the files are what is tested. These five fields give each kind of value a place,
// including a memo that lives in a second file. Misuse is checked by error number through
// error_of. The later tests stage an interrupted program: a journal written by hand, record bytes
// the header never counted, and a child process that may not write past a set file size.
std::vector<Field> sample_fields() {
  return {text_field("name", 10), number_field("amount", 8, 2), logical_field("flag"), date_field("day"),
          memo_field("note")};
}

// A table with records "r1".."rn", amount i * 1.5.
std::unique_ptr<Table> numbered(int n, const std::string& path = "t.dbf") {
  auto t = Table::create(path, sample_fields());
  // Fields that are not named here stay empty. The created table is returned open and may be
  // packed at once, which a shared open may not.
  for (int i = 1; i <= n; ++i) t->append({{"name", "r" + std::to_string(i)}, {"amount", i * 1.5}});
  return t;
}

// Follows the current order and the hiding of deleted records, and leaves the pointer at the end.
std::vector<std::string> names_in_order(Table& t) {
  std::vector<std::string> out;
  for (t.go_top(); !t.eof(); t.skip()) out.push_back(values::rtrim(t.text("name")));
  return out;
}

}  // namespace

TEST_F(TablesTest, ValuesRoundTripThroughTheFile) {
  {
    auto t = Table::create("T.DBF", sample_fields());
    t->append({{"name", "Ñandú"},
               {"amount", -12.345},
               {"flag", true},
               {"day", values::Date{2024, 2, 29}},
               {"note", std::string(1000, 'x') + "é"}});
    t->append_blank();
    t->close();
  }
  auto t = Table::open("t.dbf");  // any case
  ASSERT_EQ(t->record_count(), 2u);
  // Five letters and five spaces: the width counts characters, not the bytes of their UTF-8 form,
  // of which there are 12.
  EXPECT_EQ(t->text("NAME"), "Ñandú     ");
  // Two decimals are kept, so -12.345 comes back as -12.35.
  EXPECT_DOUBLE_EQ(t->number("amount"), -12.35);
  EXPECT_TRUE(t->logical("flag"));
  EXPECT_EQ(t->date("day"), (values::Date{2024, 2, 29}));
  EXPECT_EQ(t->text("note"), std::string(1000, 'x') + "é");
  t->skip();
  // The blank record reads as spaces, zero, false, an empty date and an empty memo instead of
  // raising errors.
  EXPECT_EQ(t->text("name"), std::string(10, ' '));
  EXPECT_EQ(t->number("amount"), 0);
  EXPECT_FALSE(t->logical("flag"));
  EXPECT_TRUE(t->date("day").empty());
  EXPECT_EQ(t->text("note"), "");
  EXPECT_EQ(t->fields()[0].name, "NAME");
  EXPECT_TRUE(t->has_field("Note"));
}

TEST_F(TablesTest, RecordPointerFollowsThePlatform) {
  auto t = numbered(3);
  t->go_top();
  EXPECT_EQ(t->recno(), 1u);
  EXPECT_FALSE(t->bof());
  // Stepping back from the first record sets bof() but leaves the pointer on record 1.
  t->skip(-1);
  EXPECT_TRUE(t->bof());
  EXPECT_EQ(t->recno(), 1u);
  t->go_bottom();
  EXPECT_EQ(t->recno(), 3u);
  t->skip();
  EXPECT_TRUE(t->eof());
  // The end is one past the last record: 3 records give 4.
  EXPECT_EQ(t->recno(), 4u);
  EXPECT_EQ(t->text("name"), std::string(10, ' '));  // empty values at the end
  t->skip();                                         // stays at the end
  EXPECT_TRUE(t->eof());
  t->skip(-1);  // back from the end: the last record
  EXPECT_EQ(t->recno(), 3u);
  t->go_to(2);
  EXPECT_EQ(values::rtrim(t->text("name")), "r2");
  // From record 2 this would be 7; the pointer stops at the end instead.
  t->skip(5);
  EXPECT_TRUE(t->eof());
  // Although recno() is 4 at the end, that position cannot be reached by number.
  EXPECT_EQ(error_of([&] { t->go_to(4); }), desktop::error::kRecordOutOfRange);
  EXPECT_EQ(error_of([&] { t->go_to(0); }), desktop::error::kRecordOutOfRange);

  // With no records the end is position 1, and both bof() and eof() hold there.
  auto empty = Table::create("e.dbf", sample_fields());
  empty->go_top();
  EXPECT_TRUE(empty->eof());
  EXPECT_TRUE(empty->bof());
  EXPECT_EQ(empty->recno(), 1u);
}

TEST_F(TablesTest, DeleteRecallAndHiddenDeletedRecords) {
  auto t = numbered(4);
  t->go_to(2);
  t->mark_deleted();
  EXPECT_TRUE(t->deleted());
  t->go_to(4);
  t->mark_deleted();
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
  set_hide_deleted(true);
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"r1", "r3"}));
  t->go_bottom();
  // Record 4 is deleted and hidden, so the last record to land on is 3.
  EXPECT_EQ(t->recno(), 3u);
  t->go_to(2);  // going to a record by number reaches it even when deleted
  EXPECT_TRUE(t->deleted());
  t->recall();
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"r1", "r2", "r3"}));
  // Deleted records count here even while they are hidden.
  EXPECT_EQ(t->record_count(), 4u);
}

TEST_F(TablesTest, ReplaceWritesTheRecordOnceAndChecksKinds) {
  auto t = numbered(2);
  t->go_to(1);
  // The text is cut to the field's 10 characters. 99999.99 takes exactly the 8 places of the
  // amount, point included, while 123456.00 in the cases below would need 9.
  t->replace({{"name", "a name longer than ten"}, {"amount", 99999.99}, {"note", "memo"}});
  EXPECT_EQ(t->text("name"), "a name lon");
  EXPECT_EQ(t->text("note"), "memo");
  struct Case {
    const char* field;
    Value value;
    int error;
  } cases[] = {
      {"amount", std::string("12"), desktop::error::kDataTypeMismatch},
      {"name", 12.0, desktop::error::kDataTypeMismatch},
      {"flag", std::string("T"), desktop::error::kDataTypeMismatch},
      {"day", values::Date{2023, 2, 29}, desktop::error::kDataTypeMismatch},
      {"amount", 123456.0, desktop::error::kNumericOverflow},  // 8 wide with 2 decimals
      {"nosuch", 1.0, desktop::error::kVariableNotFound},
  };
  for (const auto& c : cases) {
    // The good change to the name stands first, so a table that stored values one by one would
    // have changed it before reaching the bad one.
    EXPECT_EQ(error_of([&] { t->replace({{"name", "changed"}, {c.field, c.value}}); }), c.error) << c.field;
    EXPECT_EQ(values::rtrim(t->text("name")), "a name lon") << "nothing written for " << c.field;
  }
  EXPECT_EQ(error_of([&] { (void)t->number("name"); }), desktop::error::kDataTypeMismatch);
  // One step past the last record there is nothing to write to, so replacing and deleting are both
  // refused.
  t->go_bottom();
  t->skip();
  EXPECT_EQ(error_of([&] { t->replace("name", std::string("x")); }), desktop::error::kRecordOutOfRange);
  EXPECT_EQ(error_of([&] { t->mark_deleted(); }), desktop::error::kRecordOutOfRange);
}

TEST_F(TablesTest, PackRemovesDeletedRecordsAndTheirMemoSpace) {
  auto t = numbered(0);
  // Each memo is 5000 copies of a letter of its own, 'b' for record 1 and 'e' for record 4, so a
  // text that ends up with the wrong record shows.
  for (int i = 1; i <= 6; ++i)
    t->append({{"name", "r" + std::to_string(i)}, {"note", std::string(5000, static_cast<char>('a' + i))}});
  for (int r : {2, 3, 5}) {
    t->go_to(static_cast<std::uint32_t>(r));
    t->mark_deleted();
  }
  t->go_to(1);
  t->replace("note", std::string(5000, 'z'));  // leaves the old text behind in the memo file
  // Seven texts of 5000 have been written by now, about 35000 bytes. Three live ones remain after
  // packing, about 15000, which is under half.
  const auto memo_before = std::filesystem::file_size("t.fpt");
  t->pack();
  EXPECT_EQ(t->record_count(), 3u);
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"r1", "r4", "r6"}));
  // Packing renumbers: record 2 is the former r4.
  t->go_to(2);
  EXPECT_EQ(t->text("note"), std::string(5000, 'e'));
  EXPECT_LT(std::filesystem::file_size("t.fpt"), memo_before / 2);
  // Neither the staged copy nor the journal outlives a pack that has completed.
  EXPECT_FALSE(dir.exists("t.dbf.qvnew"));
  EXPECT_FALSE(dir.exists("t.dbf.qvj"));
  t->close();
  // Opened anew, so the replaced text has to come from the packed files and not from memory.
  auto again = Table::open("t.dbf");
  again->go_to(1);
  EXPECT_EQ(again->text("note"), std::string(5000, 'z'));
}

TEST_F(TablesTest, ZapEmptiesAndBothNeedAnExclusiveOpen) {
  numbered(3)->close();
  // An open without a mode is shared, and neither packing nor emptying is allowed on it.
  auto shared = Table::open("t.dbf");
  EXPECT_EQ(error_of([&] { shared->pack(); }), desktop::error::kExclusiveRequired);
  EXPECT_EQ(error_of([&] { shared->zap(); }), desktop::error::kExclusiveRequired);
  shared->close();
  auto t = Table::open("t.dbf", {.mode = Mode::exclusive});
  t->zap();
  EXPECT_EQ(t->record_count(), 0u);
  EXPECT_TRUE(t->eof());
  t->append({{"name", "new"}});
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"new"}));
}

TEST_F(TablesTest, LocateAndAnyOf) {
  auto t = numbered(5);
  const auto is = [](std::string name) {
    return [name](const Table& row) { return values::rtrim(row.text("name")) == name; };
  };
  EXPECT_TRUE(t->locate(is("r3")));
  EXPECT_EQ(t->recno(), 3u);
  // The search goes on after record 3. Starting at the current record would find the same one
  // again.
  EXPECT_FALSE(t->continue_locate(is("r3")));
  EXPECT_TRUE(t->eof());
  t->go_to(2);
  EXPECT_TRUE(t->any_of(is("r5")));
  EXPECT_FALSE(t->any_of(is("r9")));
  EXPECT_EQ(t->recno(), 2u);  // the pointer stays
}

TEST_F(TablesTest, CreateReplacesAnOldTableWithItsCompanions) {
  {
    auto t = Table::create("OLD.DBF", sample_fields());
    t->append({{"note", "memo"}});
    t->build_tag({"byname", {{"name"}}});
  }
  ASSERT_TRUE(dir.exists("OLD.FPT"));
  ASSERT_TRUE(dir.exists("OLD.QVX"));
  // The old files are found although their names differ in case. The new table has neither a memo
  // field nor a tag, so nothing would overwrite the old memo and index files; they have to be
  // removed.
  auto t = Table::create("old.dbf", {text_field("only", 5)});
  EXPECT_EQ(t->record_count(), 0u);
  EXPECT_TRUE(dir.exists("old.dbf"));
  EXPECT_FALSE(dir.exists("OLD.DBF"));
  EXPECT_FALSE(dir.exists("OLD.FPT"));
  EXPECT_FALSE(dir.exists("OLD.QVX"));
  // The table is still open as t, so it cannot be replaced.
  EXPECT_EQ(error_of([] { Table::create("old.dbf", {text_field("x", 1)}); }), desktop::error::kFileInUse);
  // A name that starts with a digit, one of 14 letters, text widths of 0 and 255, a number 21
  // wide, and a number of width 4 with 3 decimals: 9.999 alone takes 5 places.
  struct Bad {
    Field field;
  } bad[] = {{text_field("1abc", 5)}, {text_field("waytoolongname", 5)}, {text_field("x", 0)},
             {text_field("x", 255)},  {number_field("n", 21)},           {number_field("n", 4, 3)}};
  for (const auto& b : bad)
    EXPECT_EQ(error_of([&] { Table::create("bad.dbf", {b.field}); }), desktop::error::kDataTypeMismatch)
        << b.field.name << " " << b.field.width;
}

TEST_F(TablesTest, CopyToWritesANewTableInOrderOrSorted) {
  auto t = numbered(0);
  for (const char* n : {"pear", "apple", "fig"}) t->append({{"name", std::string(n)}, {"note", std::string(n) + "!"}});
  t->go_to(3);
  t->mark_deleted();
  // Hiding stays on for the copy and for reading it back, so the deleted "fig" is not expected.
  set_hide_deleted(true);
  t->copy_to("sorted.dbf", {{"name"}});
  auto s = Table::open("sorted.dbf");
  // No order is set on the copy, so its records themselves have to stand sorted.
  EXPECT_EQ(names_in_order(*s), (std::vector<std::string>{"apple", "pear"}));
  s->go_top();
  // The memo text has to come along with its record, since sorting changes the record numbers.
  EXPECT_EQ(s->text("note"), "apple!");
}

TEST_F(TablesTest, AMoveReplacesTableMemoAndIndexAsOneStep) {
  {
    auto old = Table::create("MENU.DBM", sample_fields());
    old->append({{"name", "old"}, {"note", "old memo"}});
  }
  {
    auto fresh = Table::create("MENU_NEW.DBM", sample_fields());
    fresh->append({{"name", "new"}, {"note", "new memo"}});
    fresh->build_tag({"byname", {{"name"}}});
  }
  // The index arrives under a name other than the table's, so the open below has to be told where
  // it is.
  move_table("MENU_NEW.DBM", "MENU.DBM", "", "MENU.CDM");
  EXPECT_FALSE(dir.exists("MENU_NEW.DBM"));
  EXPECT_FALSE(dir.exists("MENU_NEW.FPT"));
  auto t = Table::open("MENU.DBM", {.index = "MENU.CDM"});
  EXPECT_EQ(values::rtrim(t->text("name")), "new");
  EXPECT_EQ(t->text("note"), "new memo");
  EXPECT_EQ(t->tag_names(), std::vector<std::string>{"byname"});
  EXPECT_EQ(error_of([] { move_table("nosuch.dbf", "MENU.DBM"); }), desktop::error::kFileNotFound);
  // t still has the table open, and files in use are not moved.
  EXPECT_EQ(error_of([] { move_table("MENU.DBM", "OTHER.DBM"); }), desktop::error::kFileInUse);
}

TEST_F(TablesTest, AJournalLeftByACrashIsCompletedAtTheNextOpen) {
  // A pack that ended after its journal was written and before its renames were made.
  {
    auto t = Table::create("t.dbf", sample_fields());
    t->append({{"name", "old"}, {"note", "old"}});
  }
  {
    auto n = Table::create("n.dbf", sample_fields());
    n->append({{"name", "new"}, {"note", "new"}});
  }
  // A finished table under the staged names stands in for the copy a pack would have written. Both
  // tables were closed by their blocks, so the files are whole.
  std::filesystem::rename("n.dbf", "t.dbf.qvnew");
  std::filesystem::rename("n.fpt", "t.fpt.qvnew");
  // Memo and table are listed as two moves of one journal. The last line marks it complete;
  // without it the open drops the journal and moves nothing.
  dir.write("t.dbf.qvj", "t.fpt.qvnew\nt.fpt\nt.dbf.qvnew\nt.dbf\nend of moves\n");
  auto t = Table::open("t.dbf");
  EXPECT_EQ(values::rtrim(t->text("name")), "new");
  EXPECT_EQ(t->text("note"), "new");
  EXPECT_FALSE(dir.exists("t.dbf.qvj"));
  t->close();

  // A journal cut short was never acted on: it goes, the table stays as it was.
  dir.write("t.dbf.qvj", "nothing\n");
  t = Table::open("t.dbf");
  EXPECT_EQ(values::rtrim(t->text("name")), "new");
  EXPECT_FALSE(dir.exists("t.dbf.qvj"));
}

TEST_F(TablesTest, AppendsThatNeverReachedTheHeaderAreNotSeen) {
  { auto t = numbered(2); }
  // The bytes of a record written after the last one but never counted (the program ended
  // between the two writes).
  std::string bytes = dir.read("t.dbf");
  bytes.pop_back();  // the end-of-file mark
  // One space for the deletion mark and 10 characters of name, then 8 for the amount, 1 for the
  // flag, 8 for the day and 10 for the memo: 38 bytes, a whole record.
  bytes += " r3        " + std::string(8 + 1 + 8 + 10, ' ');
  dir.write("t.dbf", bytes);
  auto t = Table::open("t.dbf", {.mode = Mode::exclusive});
  // The count in the header decides how many records there are, not the length of the file.
  EXPECT_EQ(t->record_count(), 2u);
  // Takes number 3, the place of the uncounted bytes, so the stray "r3" must not turn up in the
  // list below.
  t->append({{"name", "r3b"}});
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"r1", "r2", "r3b"}));
}

namespace {

// Runs work in a child process whose files cannot grow past limit bytes; returns the number
// of the run-time error that ended the work, 0 for none, -1 when the child died otherwise.
int with_file_size_limit(std::uintmax_t limit, const std::function<void()>& work) {
  // The limit holds for a whole process and is lowered for good, so it is set in a child that ends
  // with the work.
  const pid_t pid = fork();
  if (pid == 0) {
    // By default this signal ends the process; ignored, the write fails with an error that the
    // table code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    int number = 0;
    try {
      work();
    } catch (const desktop::RuntimeError& e) {
      number = e.number();
    }
    // An exit status keeps 8 bits, so the number is reduced here and callers have to compare with
    // a number reduced the same way.
    _exit(number % 256);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(TablesTest, AFailedWriteLeavesTheTableAsItWas) {
  {
    auto t = numbered(3);
    t->go_to(2);
    t->replace("note", std::string("kept"));
    t->build_tag({"byname", {{"name"}}});
  }
  // Room for 20 bytes is less than a record of 38 or a memo text of 300, so the larger of the two
  // files cannot take its part of an append.
  const auto limit = std::max(std::filesystem::file_size("t.dbf"), std::filesystem::file_size("t.fpt")) + 20;
  const int write_error = desktop::error::kFileWriteError % 256;
  EXPECT_EQ(with_file_size_limit(limit,
                                 [] {
                                   auto t = Table::open("t.dbf", {.mode = Mode::exclusive});
                                   for (int i = 0; i < 50; ++i)
                                     t->append({{"name", "more"}, {"note", std::string(300, 'n')}});
                                 }),
            write_error);
  // 32 bytes, 32 for each of the five fields and one closing byte make 193. The limit of 203
  // leaves ten bytes after the header, too few for a record.
  const std::uintmax_t header = 32 + 32 * 5 + 1;  // the new file of a pack gets no further
  EXPECT_EQ(with_file_size_limit(header + 10,
                                 [] {
                                   auto t = Table::open("t.dbf", {.mode = Mode::exclusive});
                                   // Record 1 begins at byte 193, so its deletion mark is below
                                   // the limit and can still be written before the pack fails.
                                   t->go_to(1);
                                   t->mark_deleted();
                                   t->pack();
                                 }),
            write_error);
  auto t = Table::open("t.dbf");
  // Reading by the tag checks that the index still fits the table after the failed appends.
  t->set_order("byname");
  EXPECT_EQ(names_in_order(*t), (std::vector<std::string>{"r1", "r2", "r3"}));
  t->go_to(1);
  EXPECT_TRUE(t->deleted());  // the one write of the second run that landed
  t->go_to(2);
  EXPECT_EQ(t->text("note"), "kept");
  // A failed pack has to remove its staged copies as well.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string().find("qvnew"), std::string::npos) << entry.path();
}
