// Tables that other DBF programs write are read here, and tables written here are read by an
// independent DBF reader (python3-dbfread).
#include <cstdlib>
#include <filesystem>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::TablesTest;

namespace {

// Prints every record of the table as the independent reader sees it, deleted ones marked.
const char* kDump = R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252')
print(t.header.dbversion, [(f.name, f.type, f.length, f.decimal_count) for f in t.fields])
for r in t.records:
    print('live', [str(v) for v in r.values()])
for r in t.deleted:
    print('deleted', [str(v) for v in r.values()])
)";

// True only if the interpreter starts and the import works. Any other outcome gives a non-zero
// status, so the tests that need the reader are skipped rather than failed.
bool have_reader() { return std::system((std::string(QV_PYTHON3) + " -c 'import dbfread' 2>/dev/null").c_str()) == 0; }

std::string dump(testing_support::WorkDir& dir, const std::string& table) {
  dir.write("dump.py", kDump);
  // Errors go to dump.txt too, so a Python traceback is part of the text shown when the status
  // check below fails.
  const std::string command = std::string(QV_PYTHON3) + " dump.py " + table + " > dump.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::string out = dir.read("dump.txt");
  // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a function
  // that returns a string.
  EXPECT_EQ(status, 0) << out;
  return out;
}

void copy_fixture(const std::string& name) {
  // The tests work on a copy in the current directory, so one that writes to the table leaves the
  // fixture as it was. A fixture that is not there makes copy_file throw.
  std::filesystem::copy_file(std::filesystem::path(QV_TABLES_FIXTURES) / name, name,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

TEST_F(TablesTest, AnIndependentReaderReadsOurTables) {
  if (!have_reader()) GTEST_SKIP() << "python3-dbfread is not installed";
  {
    // The inner block ends the table's life before the reader is started, which must find finished
    // files.
    auto t = Table::create("ours.dbf", {text_field("name", 12), number_field("amount", 9, 2), logical_field("flag"),
                                        date_field("day"), memo_field("note")});
    t->append({{"name", "Ñandú"},
               {"amount", -1234.5},
               {"flag", true},
               {"day", values::Date{2024, 2, 29}},
               {"note", "memo é " + std::string(200, 'm')}});
    t->append({{"name", "deleted"}, {"note", "gone"}});
    t->mark_deleted();
    t->append({{"name", "third"}, {"amount", 7.0}});
    t->go_to(1);
    t->replace("note", std::string("replaced memo"));
  }
  // The first number is the header's version byte, 245 for this table with a memo field and 3 for
  // plain.dbf without one. Fields left out of append() read as None, except the logical, which
  // reads as False. The deleted record is second in the file but comes last here, as the script
  // prints the live ones first.
  EXPECT_EQ(dump(dir, "ours.dbf"),
            "245 [('NAME', 'C', 12, 0), ('AMOUNT', 'N', 9, 2), ('FLAG', 'L', 1, 0), ('DAY', 'D', 8, 0), "
            "('NOTE', 'M', 10, 0)]\n"
            "live ['Ñandú', '-1234.5', 'True', '2024-02-29', 'replaced memo']\n"
            "live ['third', '7.0', 'False', 'None', 'None']\n"
            "deleted ['deleted', 'None', 'False', 'None', 'gone']\n");
  {
    auto t = Table::create("plain.dbf", {text_field("code", 3), number_field("n", 5)});
    t->append({{"code", "abc"}, {"n", 42.0}});
  }
  EXPECT_EQ(dump(dir, "plain.dbf"), "3 [('CODE', 'C', 3, 0), ('N', 'N', 5, 0)]\nlive ['abc', '42']\n");
}

// Our tables say which code page their texts are in: the reader, told nothing, finds it.
TEST_F(TablesTest, AnIndependentReaderFindsTheCodePageOfOurTables) {
  if (!have_reader()) GTEST_SKIP() << "python3-dbfread is not installed";
  // The temporary table is gone at the end of this statement, before the script opens the file.
  // The euro sign is in cp1252 but not in Latin-1, so it tells the two apart.
  Table::create("page.dbf", {text_field("name", 12)})->append({{"name", "Ñandú €"}});
  dir.write("page.py",
            "import sys, dbfread\nt = dbfread.DBF(sys.argv[1])\nprint(t.encoding, [r['NAME'] for r in t])\n");
  const int status = std::system((std::string(QV_PYTHON3) + " page.py page.dbf > page.txt 2>&1").c_str());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("page.txt"), "cp1252 ['Ñandú €']\n");
}

TEST_F(TablesTest, TablesWrittenElsewhereAreRead) {
  copy_fixture("foreign.dbf");
  copy_fixture("foreign.fpt");
  // The name differs in case from the file copied above, so the open has to find it whatever the
  // case.
  auto t = Table::open("FOREIGN.DBF");
  ASSERT_EQ(t->fields().size(), 8u);
  EXPECT_EQ(t->fields()[5], (Field{"RATIO", FieldType::floating, 10, 3}));
  EXPECT_EQ(t->fields()[6], (Field{"COUNT", FieldType::integer, 4, 0}));
  EXPECT_EQ(t->fields()[7], (Field{"STAMP", FieldType::datetime, 8, 0}));
  ASSERT_EQ(t->record_count(), 4u);
  t->go_top();
  EXPECT_EQ(values::rtrim(t->text("name")), "Ñandú café");
  EXPECT_EQ(t->number("amount"), 12.5);
  EXPECT_TRUE(t->logical("flag"));
  EXPECT_EQ(t->date("day"), (values::Date{2024, 2, 29}));
  EXPECT_EQ(t->text("note"), "first memo, with ñ");
  EXPECT_EQ(t->number("ratio"), 1.25);
  EXPECT_EQ(t->number("count"), -7);
  EXPECT_EQ(t->datetime("stamp"), (values::DateTime{{2024, 2, 29}, 13, 45, 30}));
  t->skip();
  EXPECT_EQ(t->text("note"), std::string(300, 'x'));
  // Close to the largest signed 32-bit value, 2147483647, so all four bytes count.
  EXPECT_EQ(t->number("count"), 2147483000);
  EXPECT_EQ(t->datetime("stamp"), (values::DateTime{{1999, 12, 31}, 23, 59, 59}));
  t->skip();
  EXPECT_TRUE(t->deleted());
  EXPECT_EQ(t->text("note"), "deleted memo");
  EXPECT_TRUE(t->datetime("stamp").empty());
  t->skip();
  EXPECT_EQ(t->text("note"), "");
  // Midnight has a zero time part but is still a value, unlike the empty stamp of the record
  // before.
  EXPECT_EQ(t->datetime("stamp"), (values::DateTime{{2000, 1, 1}, 0, 0, 0}));
}

TEST_F(TablesTest, TablesWrittenElsewhereStayReadableAfterOurWrites) {
  if (!have_reader()) GTEST_SKIP() << "python3-dbfread is not installed";
  copy_fixture("foreign.dbf");
  copy_fixture("foreign.fpt");
  {
    auto t = Table::open("foreign.dbf", {.mode = Mode::exclusive});
    t->go_to(1);
    t->replace({{"note", "new memo"}, {"count", -100.0}, {"stamp", values::DateTime{{2026, 12, 21}, 8, 9, 10}}});
    t->append({{"name", "appended"}, {"ratio", 0.5}, {"note", "appended memo"}});
    // Drops the third record, the deleted one, so five records become four and the dump has no
    // line marked deleted.
    t->pack();
  }
  // The version byte is 48 and NOTE is 4 wide, where a table created here has 245 and 10: the
  // writes keep the layout the file came with. The second record was not changed and must keep its
  // 300-letter memo through the pack.
  EXPECT_EQ(dump(dir, "foreign.dbf"),
            "48 [('NAME', 'C', 20, 0), ('AMOUNT', 'N', 8, 2), ('FLAG', 'L', 1, 0), ('DAY', 'D', 8, 0), "
            "('NOTE', 'M', 4, 0), ('RATIO', 'F', 10, 3), ('COUNT', 'I', 4, 0), ('STAMP', 'T', 8, 0)]\n"
            "live ['Ñandú café', '12.5', 'True', '2024-02-29', 'new memo', '1.25', '-100', '2026-12-21 08:09:10']\n"
            "live ['second', '-3.0', 'False', '1999-12-31', '" +
                std::string(300, 'x') +
                "', '0.0', '2147483000', '1999-12-31 23:59:59']\n"
                "live ['fourth', '1.0', 'True', '2000-01-01', 'None', '2.5', '4', '2000-01-01 00:00:00']\n"
                "live ['appended', 'None', 'False', 'None', 'appended memo', '0.5', '0', 'None']\n");
}
