/*
 * Checks how IAddDynData fills a list from a table file, and that it leaves the work areas as it
 * found them. Each test gets a small table in its own directory, closed before the call, so the
 * procedure has to open it unless the test did so first. Code and description may be fields or
 * expressions, and the rows may be sorted by way of a temporary copy. Beside the list, the tests
 * compare the selected area, the open aliases and the files left in the temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop/errors.h"
#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"
#include "runtime/qvform/entry/list_table.h"
#include "tests/runtime/qvform/entry/fake_list.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using names::Value;

class ListTable : public testing::Test {
 protected:
  // Leaves a closed table with four records, the last one deleted, and a tag on rank. By rank the
  // live records run Green, Blue, Red, which differs both from the file's order and from the order
  // of names, so a list shows which order was used.
  void SetUp() override {
    using namespace tables;
    auto t = Table::create((dir / "colours.dbf").string(),
                           {text_field("code", 2), text_field("name", 12), number_field("rank", 3), memo_field("notes")});
    const char* rows[][3] = {{"R", "Red", "3"}, {"G", "Green", "1"}, {"B", "Blue", "2"}, {"X", "Gone", "9"}};
    for (const auto& r : rows) t->append({{"code", std::string(r[0])}, {"name", std::string(r[1])}, {"rank", std::stod(r[2])},
                                          {"notes", std::string("note ") + r[0]}});
    t->go_to(4);
    t->mark_deleted();
    t->build_tag({"rank", {{"rank"}}});
    t->close();
  }
  // Open tables and the hiding of deleted records are global and would carry over into the next
  // test.
  void TearDown() override {
    tables::close_all();
    tables::set_hide_deleted(false);
  }
  std::string path(const char* name = "colours.dbf") const { return (dir / name).string(); }
  static std::vector<fs::path> leftovers() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(tables::private_temp_dir())) files.push_back(e.path());
    return files;
  }
  testing_support::WorkDir dir;
  FakeList list;
};

TEST_F(ListTable, ATableItOpensIsReadInOrderAndClosedAgain) {
  // Neither the default place nor the one the table would need, so the check at the end shows that
  // the selection was put back.
  tables::select(3);
  IAddDynData("code", "name", path(), "", false, list);
  EXPECT_EQ(list.items, (std::vector<std::string>{"Red         ", "Green       ", "Blue        "}))
      << "the deleted record stays out";
  // Values keep the width of their field: "R" from a field of two characters is stored as "R ".
  EXPECT_EQ(list.qv_data, (std::vector<Value>{std::string("R "), std::string("G "), std::string("B ")}));
  EXPECT_FALSE(tables::used("colours"));
  EXPECT_EQ(tables::selected(), 3);
}

// The caller's table has to come back with the same order, direction and record. The list is
// sorted by description whatever that order is, and the last argument puts an empty item in front.
TEST_F(ListTable, ATableAlreadyOpenKeepsItsRecordAndOrder) {
  struct Case {
    const char* order;
    bool descending;
    std::uint32_t recno;  // 0: at the end
  } cases[] = {{"rank", false, 2}, {"rank", true, 3}, {"", false, 1}, {"rank", false, 0}};
  tables::set_hide_deleted(true);
  for (const Case& c : cases) {
    tables::select(2);
    tables::Table& t = tables::use(path());
    t.set_order(c.order, c.descending);
    if (c.recno != 0) {
      t.go_to(c.recno);
    } else {
      // One step past the last record reaches the end, a position that no record number can stand
      // for; the check below therefore asks eof() instead.
      t.go_bottom();
      t.skip(1);
    }
    tables::select(1);
    FakeList sorted;
    IAddDynData("code", "name", path(), "sort", true, sorted);
    EXPECT_EQ(sorted.items, (std::vector<std::string>{"", "Blue        ", "Green       ", "Red         "})) << c.order;
    EXPECT_EQ(sorted.qv_data.front(), Value(std::string()));
    EXPECT_EQ(tables::selected(), 1);
    ASSERT_TRUE(tables::used("colours"));
    EXPECT_EQ(t.order(), c.order);
    EXPECT_EQ(t.descending(), c.descending);
    EXPECT_EQ(c.recno == 0 ? t.eof() : t.recno() == c.recno, true) << c.order << " " << c.recno;
    EXPECT_TRUE(leftovers().empty()) << "the sorted copy and its memo are gone";
    // The next case opens the same file again and sets its own order and record.
    tables::close("colours");
  }
}

TEST_F(ListTable, CodesAndDescriptionsMayBeExpressionsOverFields) {
  // Sorting follows the finished description, and each code moves with it: Blue has rank 2 and so
  // gives 20, Green 10 and Red 30.
  IAddDynData("rank * 10", "ALLTRIM(name) + '!'", path(), "sort", true, list);
  EXPECT_EQ(list.items, (std::vector<std::string>{"", "Blue!", "Green!", "Red!"}));
  EXPECT_EQ(list.qv_data, (std::vector<Value>{0.0, 20.0, 10.0, 30.0})) << "the empty item of a number is 0";
  EXPECT_TRUE(leftovers().empty());
}

// Both kinds of slash end a directory, and only the last extension is dropped, so "a.b.dbf" gives
// "a.b". Of "customers" the first eight letters remain.
TEST_F(ListTable, TheAliasIsTheFileNameCutToEightCharacters) {
  struct Case {
    const char* table;
    const char* alias;
  } cases[] = {{"C:\\data\\customers.dbf", "customer"}, {"/srv/data/colours.dbf", "colours"},
               {"a.b.dbf", "a.b"},                     {"plain", "plain"},
               {"dir/customers2", "customer"}};
  for (const Case& c : cases) EXPECT_EQ(list_table_alias(c.table), c.alias) << c.table;
}

// customers1 and customers2 are both cut to "customer". The alias being in use therefore does not
// prove that the right file is open, and reading from it would list "Other" instead of "Mine".
TEST_F(ListTable, ATableOfAnotherFileUnderTheAliasIsLeftAlone) {
  using namespace tables;
  auto other = Table::create(path("customers1.dbf"), {text_field("code", 2), text_field("name", 12)});
  other->append({{"code", std::string("O")}, {"name", std::string("Other")}});
  other->close();
  auto mine = Table::create(path("customers2.dbf"), {text_field("code", 2), text_field("name", 12)});
  mine->append({{"code", std::string("M")}, {"name", std::string("Mine")}});
  mine->close();
  select(4);
  use(path("customers1.dbf"), "customer");
  select(1);
  IAddDynData("code", "name", path("customers2.dbf"), "", false, list);
  EXPECT_EQ(list.items, std::vector<std::string>{"Mine        "});
  ASSERT_TRUE(used("customer"));
  EXPECT_EQ(get("customer").text("name"), "Other       ");
  EXPECT_EQ(area_of("customer"), 4);
  EXPECT_EQ(alias(2), "") << "its own table closed again";
}

// The cases fail at different stages: finding the file, reading its header, looking up a field
// while sorting, and adding a number to a text. After each one the selection is back at 5, the
// areas are empty and no temporary file remains.
TEST_F(ListTable, FailuresGiveEverythingBackAndNameWhatFailed) {
  dir.write("damaged.dbf", "this is no table at all, only some text that is long enough");
  struct Case {
    std::string table;
    const char* code;
    const char* sort;
    int error;
    const char* named;
  } cases[] = {
      {path("missing.dbf"), "code", "", desktop::error::kFileNotFound, "missing.dbf"},
      {path("damaged.dbf"), "code", "", desktop::error::kInvalidData, "damaged"},
      {path(), "no_such_field", "sort", desktop::error::kVariableNotFound, "NO_SUCH_FIELD"},
      {path(), "code + 1", "", 107, ""},
  };
  for (const Case& c : cases) {
    tables::select(5);
    FakeList failed;
    try {
      IAddDynData(c.code, "name", c.table, c.sort, false, failed);
      ADD_FAILURE() << c.table << " " << c.code << " raised nothing";
    } catch (const desktop::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error) << e.message();
      EXPECT_NE(e.message().find(c.named), std::string::npos) << e.message();
    }
    EXPECT_EQ(tables::selected(), 5);
    for (int area = 1; area <= 8; ++area) EXPECT_EQ(tables::alias(area), "") << c.table << " area " << area;
    EXPECT_TRUE(leftovers().empty()) << c.code;
  }
}

}  // namespace
