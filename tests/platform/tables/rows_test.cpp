// Rows in the current order: the record at a row and the row of a record, over live records
// only, checked against a walk of the order after every kind of change.
#include <random>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::TablesTest;

namespace {

// Compares the table's quick answers about rows (live_count, record_at, row_of) with a plain walk
// from top to end that skips deleted records. The comparison runs in record order and in name
// order both ways, then puts back the order it found. The tests apply it after a fixed series of
// changes, after opening with a saved index, after writes through a second open, and after random
// changes to a large table. In the fixed series each step starts from the table the step before
// left, so moving one changes what the later ones test.
const std::vector<Field> kFields = {text_field("name", 12), number_field("qty", 5)};
const TagDef kByName{"byname", {{"name"}}};

// The live records in the current order, walked from the top with every record shown.
std::vector<std::uint32_t> walk(Table& t) {
  // The setting is shared by the whole program and some steps turn it on, so it is put back after
  // the walk. The walk filters deleted records itself and so does not depend on hiding.
  const bool hidden = hide_deleted();
  set_hide_deleted(false);
  std::vector<std::uint32_t> out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) out.push_back(t.recno());
  set_hide_deleted(hidden);
  return out;
}

// Checks live_count, record_at and row_of in every order against the walk.
void expect_rows_match_walk(Table& t, const std::string& when) {
  // The loop below changes the order; without restoring it, the next step would run in name order.
  const std::string order = t.order();
  const bool descending = t.descending();
  for (const auto& [tag, down] :
       std::vector<std::pair<std::string, bool>>{{"", false}, {"byname", false}, {"byname", true}}) {
    SCOPED_TRACE(when + ", order \"" + tag + (down ? "\" descending" : "\""));
    t.set_order(tag, down);
    const auto live = walk(t);
    ASSERT_EQ(t.live_count(), live.size());
    std::vector<std::uint32_t> by_row;
    for (std::size_t row = 0; row < live.size(); ++row) by_row.push_back(t.record_at(row));
    EXPECT_EQ(by_row, live);
    // One past the last row gives 0, which is no record since records count from 1.
    EXPECT_EQ(t.record_at(live.size()), 0u);
    // Slots run from 0 to one past the last record: 7 records give 0 to 8. Both ends and the
    // deleted records stay empty, so row_of has to give no row for them.
    std::vector<std::optional<std::size_t>> want(t.record_count() + 2);
    // Turns the list around: with live records {4, 6, 3, 1}, want[4] is 0 and want[1] is 3.
    for (std::size_t row = 0; row < live.size(); ++row) want[live[row]] = row;
    for (std::uint32_t r = 0; r < want.size(); ++r) EXPECT_EQ(t.row_of(r), want[r]) << "record " << r;
  }
  t.set_order(order, descending);
}

void add(Table& t, const std::string& name, double qty = 0) { t.append({{"name", name}, {"qty", qty}}); }

std::unique_ptr<Table> small_table() {
  auto t = Table::create("ROWS.DBF", kFields);
  // Built while the table is empty, so each record added below goes through the upkeep of the tag.
  // The names repeat "apple" and "fig" to bring in equal keys.
  t->build_tag(kByName);
  for (const char* name : {"pear", "apple", "fig", "apple", "kiwi", "date", "fig"}) add(*t, name);
  return t;
}

}  // namespace

TEST_F(TablesTest, RowsFollowTheOrderThroughEveryChange) {
  struct Step {
    const char* what;
    std::function<void(Table&)> change;
  };
  const std::vector<Step> steps = {
      {"as filled", [](Table&) {}},
      {"records deleted",
       [](Table& t) {
         // Leaves records 1, 3, 4 and 6 live: pear, fig, apple and date. By name the rows are then
         // records 4, 6, 3, 1.
         for (std::uint32_t r : {2u, 5u, 7u}) {
           t.go_to(r);
           t.mark_deleted();
         }
       }},
      {"a deleted record shown and hidden alike", [](Table&) { set_hide_deleted(true); }},
      {"a key replaced",
       [](Table& t) {
         // With "aaa" record 1 moves from the last row by name to the first, while record order
         // stays the same.
         t.go_to(1);
         t.replace("name", std::string("aaa"));
       }},
      {"a field outside the key replaced",
       [](Table& t) {
         t.go_to(3);
         t.replace("qty", 4.0);
       }},
      {"a deleted record's key replaced",
       [](Table& t) {
         // The record is reached by number although deleted records are hidden by now. Its key
         // moves in the tag, yet no live row may shift.
         t.go_to(2);
         t.replace("name", std::string("zzz"));
       }},
      {"a record recalled",
       [](Table& t) {
         // Record 5, "kiwi", comes back as a live row and the rows after it in record order move
         // down by one.
         t.go_to(5);
         t.recall();
       }},
      {"records appended",
       [](Table& t) {
         add(t, "banana");
         add(t, "apple");
       }},
      {"a buffered key change written",
       [](Table& t) {
         // With buffering on, the change is held back until write_buffer(), so the rows have to
         // follow a key that changes there and not in replace().
         t.set_buffering(true);
         t.go_to(4);
         t.replace("name", std::string("cherry"));
         t.write_buffer();
         t.set_buffering(false);
       }},
      {"packed", [](Table& t) { t.pack(); }},
      {"deleted after packing",
       [](Table& t) {
         // The seven records that pack kept are now numbered 1 to 7, and record 1 is still "aaa".
         t.go_to(1);
         t.mark_deleted();
       }},
      {"a tag built over deleted records", [](Table& t) { t.build_tag(kByName); }},
      {"emptied", [](Table& t) { t.zap(); }},
      {"filled after emptying",
       [](Table& t) {
         add(t, "plum");
         add(t, "lime");
       }},
  };
  auto t = small_table();
  for (const auto& step : steps) {
    step.change(*t);
    expect_rows_match_walk(*t, step.what);
  }
}

TEST_F(TablesTest, RowsOfATableOpenedWithDeletedRecordsAndItsSavedIndex) {
  {
    auto t = small_table();
    for (std::uint32_t r : {1u, 4u}) {
      t->go_to(r);
      t->mark_deleted();
    }
  }
  // The table of each pass is closed at the end of the loop body, before the next open in the
  // other mode.
  for (const Mode mode : {Mode::exclusive, Mode::shared}) {
    auto t = Table::open("ROWS.DBF", {.mode = mode, .tags = {kByName}});
    expect_rows_match_walk(*t, mode == Mode::shared ? "shared" : "exclusive");
    t->go_to(2);
    t->mark_deleted();
    expect_rows_match_walk(*t, "one more deleted");
    // Undoes the mark, so the shared pass starts with the same two deleted records as the
    // exclusive one.
    t->go_to(2);
    t->recall();
  }
}

TEST_F(TablesTest, RowsOfAnotherOpensWritesAreTakenIn) {
  small_table()->close();
  auto reader = Table::open("ROWS.DBF", {.tags = {kByName}});
  auto writer = Table::open("ROWS.DBF", {.tags = {kByName}});
  reader->set_order("byname");
  // Asking before the writes matters: a reader that kept this answer would show it below.
  EXPECT_EQ(reader->live_count(), 7u);
  writer->go_to(2);
  writer->mark_deleted();
  add(*writer, "aardvark");
  // One deleted and one added leave the count at 7, so the count alone proves little. The next two
  // lines do: "aardvark" is record 8 and comes first by name, and record 2 has no row.
  EXPECT_EQ(reader->live_count(), 7u);
  EXPECT_EQ(reader->record_at(0), 8u);
  EXPECT_EQ(reader->row_of(2), std::nullopt);
  expect_rows_match_walk(*reader, "after another open wrote");
}

TEST_F(TablesTest, RowsOfALargeTableUnderRandomChangesMatchTheWalk) {
  auto t = Table::create("BIG.DBF", kFields);
  t->build_tag(kByName);
  // A fixed seed gives each run the same sequence, so a failure can be repeated.
  std::mt19937 random(16);
  // 26 letters and 300 numbers make 7800 possible names, so thousands of records bring many equal
  // keys.
  const auto any_name = [&] {
    return std::string(1, static_cast<char>('a' + random() % 26)) + std::to_string(random() % 300);
  };
  for (int i = 0; i < 4000; ++i) add(*t, any_name());
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 1500; ++i) {
      // Record numbers start at 1, and the count is read anew because the default case below keeps
      // adding records.
      t->go_to(1 + random() % t->record_count());
      switch (random() % 4) {
        case 0: t->mark_deleted(); break;
        case 1: t->recall(); break;
        case 2: t->replace("name", any_name()); break;
        default: add(*t, any_name());
      }
    }
    expect_rows_match_walk(*t, "round " + std::to_string(round));
  }
}
