// What holds for the model's index steps as the program carries them, and how they sit on
// the model's tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "schema/indexes/index_catalogue.h"
#include "schema/tables/table_catalogue.h"

namespace {

using schema::model_index_steps;

// Pins down the figures of the index model: how many steps, indexes and columns it has, that its
// names are unique, and which indexed columns its tables lack. Steps numbered up to 475 are tied
// by number to a table of the table model, while the four above that are checked one by one.
// Nothing is executed; the tests only read the two models. Adding or removing an index therefore
// means changing several totals together.
TEST(ModelIndexes, OneStepPerTableAndFourMore) {
  const auto& steps = model_index_steps();
  EXPECT_EQ(steps.size(), 358u);
  std::size_t announcing_only = 0, indexes = 0, most = 0;
  for (const auto& step : steps) {
    if (step.indexes.empty()) ++announcing_only;
    indexes += step.indexes.size();
    most = std::max(most, step.indexes.size());
    // The counts above come before this jump, so the four extra steps are included in them; only
    // the table lookup is skipped.
    if (step.number > 475) continue;
    const schema::Table* table = schema::find_model_table(step.number);
    ASSERT_NE(table, nullptr) << step.number;
    // An unset table equals no name, so this also proves that the step has a table.
    EXPECT_EQ(step.table, table->name) << step.number;
  }
  EXPECT_EQ(announcing_only, 138u);
  EXPECT_EQ(steps.size() - announcing_only, 220u);
  EXPECT_EQ(indexes, 578u);
  EXPECT_EQ(most, 19u);

  std::size_t with_table = 0;
  for (const auto& step : steps)
    if (step.number <= 475) ++with_table;
  // One step for each table number, 358 - 4 = 354.
  EXPECT_EQ(with_table, schema::model_tables().size());

  // The four steps beyond the tables.
  ASSERT_EQ(steps[354].number, 476);
  EXPECT_FALSE(steps[354].table);
  EXPECT_EQ(steps[354].key_index, "IESCALA");
  EXPECT_FALSE(steps[355].table);
  EXPECT_EQ(steps[355].key_index, "ESCA");
  EXPECT_FALSE(steps[356].table);
  EXPECT_EQ(steps[356].key_index, "ISUPERV");
  const auto& last = steps[357];
  EXPECT_EQ(last.number, 479);
  EXPECT_EQ(last.table, "SPERCORR");
  EXPECT_EQ(last.key_index, "SCOR");
  ASSERT_EQ(last.indexes.size(), 1u);
  EXPECT_EQ(last.indexes[0].name, "SCORCORR");
  EXPECT_EQ(last.indexes[0].columns, std::vector<std::string>{"Cod_corred"});
}

TEST(ModelIndexes, ColumnCounts) {
  std::map<std::size_t, int> counts;
  for (const auto& step : model_index_steps())
    for (const auto& index : step.indexes) ++counts[index.columns.size()];
  // The counts add up to all indexes: 348 + 133 + 71 + 16 + 6 + 3 + 1 = 578.
  const std::map<std::size_t, int> expected = {{1, 348}, {2, 133}, {3, 71}, {4, 16}, {5, 6}, {6, 3}, {7, 1}};
  EXPECT_EQ(counts, expected);
}

// Key and secondary names share one set, so a clash between the two kinds is caught as well; 358
// key names and 578 secondary names make 936.
TEST(ModelIndexes, EveryIndexNameOccursOnce) {
  std::set<std::string> names;
  std::size_t all = 0;
  for (const auto& step : model_index_steps()) {
    ++all;
    EXPECT_TRUE(names.insert(step.key_index).second) << step.key_index;
    for (const auto& index : step.indexes) {
      ++all;
      EXPECT_TRUE(names.insert(index.name).second) << index.name;
      EXPECT_GE(index.name.size(), 5u) << index.name;
    }
  }
  EXPECT_EQ(all, 936u);
  EXPECT_EQ(names.size(), 936u);
}

TEST(ModelIndexes, EveryIndexLiesOnColumnsOfItsTableButFiveKnownCases) {
  // The columns that only the reorganisation adds, and the one table that no table step
  // creates.
  const std::set<std::pair<std::string, std::string>> expected = {
      {"CDOCAPUS", "CDocuApUsu"}, {"CDOCCOUS", "CDocuCoUsu"}, {"PRFCESCA", "CPrefEScal"},
      {"USUAESCA", "EscaCod"},    {"USUAESCA", "Escalon"},    {"SCORCORR", "Cod_corred"}};
  // Entries are pairs of index and column, so USUAESCA counts twice and five indexes give six
  // entries.
  std::set<std::pair<std::string, std::string>> missing;
  for (const auto& step : model_index_steps()) {
    const schema::Table* table = schema::find_model_table(step.number);
    for (const auto& index : step.indexes)
      for (const auto& column : index.columns) {
        bool found = false;
        // Without a table for the step's number, found stays false and every column of the index
        // is recorded as missing.
        if (table)
          for (const auto& c : table->columns) found = found || c.name == column;
        if (!found) missing.insert({index.name, column});
      }
  }
  // Set equality works both ways: a newly missing column fails the test, and so does a listed one
  // that has since been added to its table.
  EXPECT_EQ(missing, expected);
}

}  // namespace
