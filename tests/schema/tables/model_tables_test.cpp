// What holds for the model's tables as the program carries them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "schema/tables/table_catalogue.h"

namespace {

using schema::ColumnType;
using schema::model_tables;

// Pins the model's tables to literal figures: how many tables and columns there are, which numbers
// carry no table, how often each type occurs and how large the keys are. The tests share no state
// and work on the list that model_tables() returns, so an altered table definition shows up here
// as an altered count. The lookup by name is a linear search that throws for an unknown name, so a
// misspelt name fails the test instead of yielding a dangling reference.
const schema::Table& table_named(const std::string& name) {
  for (const auto& t : model_tables())
    if (t.name == name) return t;
  throw std::runtime_error("no table " + name);
}

TEST(ModelTables, NumbersAndCounts) {
  const auto& tables = model_tables();
  EXPECT_EQ(tables.size(), 354u);
  std::size_t columns = 0;
  for (const auto& t : tables) columns += t.columns.size();
  EXPECT_EQ(columns, 3044u);
  EXPECT_EQ(tables.front().number, 1);
  EXPECT_EQ(tables.front().name, "ACREED");
  EXPECT_EQ(tables.back().number, 475);
  EXPECT_EQ(schema::model_table_names().size(), 354u);
  EXPECT_EQ(schema::model_table_names()[1], "ACRLIN");

  // The numbers up to 475 that carry no table.
  const std::vector<std::pair<int, int>> gaps = {
      {10, 11},   {36, 38},   {50, 54},   {59, 59},   {65, 65},   {67, 67},   {71, 71},   {85, 85},   {102, 105},
      {107, 107}, {116, 116}, {119, 119}, {124, 124}, {126, 127}, {130, 131}, {133, 136}, {152, 152}, {159, 159},
      {173, 174}, {185, 185}, {189, 189}, {191, 192}, {195, 195}, {199, 199}, {207, 207}, {215, 215}, {226, 226},
      {230, 230}, {243, 243}, {250, 250}, {252, 252}, {258, 260}, {264, 267}, {271, 271}, {273, 273}, {277, 289},
      {292, 292}, {296, 296}, {300, 301}, {303, 304}, {312, 312}, {318, 324}, {326, 331}, {333, 333}, {339, 340},
      {345, 347}, {349, 349}, {351, 351}, {357, 357}, {363, 364}, {367, 368}, {370, 377}, {383, 384}, {409, 411},
      {423, 423}, {425, 426}, {449, 449}, {454, 454}};
  std::set<int> missing;
  // Both ends of a pair belong to the gap: {10, 11} gives two numbers and {59, 59} one. The gaps
  // hold 121 numbers, and 475 - 121 = 354, the table count above.
  for (const auto& [from, to] : gaps)
    for (int n = from; n <= to; ++n) missing.insert(n);
  // Comparing two truth values checks both directions: a number in a gap must find no table, and a
  // number outside the gaps must find one.
  for (int n = 1; n <= 475; ++n) EXPECT_EQ(schema::find_model_table(n) == nullptr, missing.count(n) == 1) << n;
  EXPECT_EQ(schema::find_model_table(200)->name, "PERSON");
}

TEST(ModelTables, TypeCounts) {
  std::map<ColumnType::Kind, int> counts;
  for (const auto& t : model_tables())
    for (const auto& c : t.columns) ++counts[c.type.kind];
  using K = ColumnType::Kind;
  // The nine counts add up to 3044, the column total of the first test, so no column is left with
  // a kind outside this list.
  EXPECT_EQ(counts[K::char_], 1004);
  EXPECT_EQ(counts[K::smallint], 782);
  EXPECT_EQ(counts[K::int_], 384);
  EXPECT_EQ(counts[K::datetime], 274);
  EXPECT_EQ(counts[K::money], 224);
  EXPECT_EQ(counts[K::smallmoney], 197);
  EXPECT_EQ(counts[K::decimal], 155);
  EXPECT_EQ(counts[K::text], 17);
  EXPECT_EQ(counts[K::varchar], 7);
}

TEST(ModelTables, KeySizes) {
  std::map<std::size_t, int> sizes;
  for (const auto& t : model_tables()) ++sizes[t.key_size];
  const std::map<std::size_t, int> expected = {{1, 130}, {2, 118}, {3, 54}, {4, 31}, {5, 12},
                                               {6, 5},   {7, 2},   {8, 1},  {9, 1}};
  // The whole map is compared, so a size not listed here, such as 0, fails as well. The counts add
  // up to the 354 tables.
  EXPECT_EQ(sizes, expected);
  EXPECT_EQ(table_named("RETVEN").key_size, 9u);
  EXPECT_EQ(table_named("STKLOT").key_size, 8u);
}

TEST(ModelTables, KeyColumnsComeFirstAndAreNotNullAndOnlyTwoOthersAreNotNull) {
  std::set<std::pair<std::string, std::string>> not_null_outside_keys;
  for (const auto& t : model_tables()) {
    ASSERT_GE(t.key_size, 1u) << t.name;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
      const auto& c = t.columns[i];
      // The key is a prefix of the columns: with key_size 2, columns 0 and 1 must be marked as key
      // and column 2 onwards must not.
      EXPECT_EQ(c.key, i < t.key_size) << t.name << "." << c.name;
      EXPECT_TRUE(!c.key || c.not_null) << t.name << "." << c.name;
      if (!c.key && c.not_null) not_null_outside_keys.insert({t.name, c.name});
    }
  }
  const std::set<std::pair<std::string, std::string>> expected = {{"SUBFAM", "ProdIva"}, {"PRODPR", "Pcod_iva"}};
  EXPECT_EQ(not_null_outside_keys, expected);
}

TEST(ModelTables, AColumnNameHasOneTypeAcrossTheSchema) {
  std::map<std::string, std::pair<std::string, ColumnType>> first;  // column: table, type
  for (const auto& t : model_tables())
    for (const auto& c : t.columns) {
      // insert leaves an existing entry alone and returns an iterator to it, so a later column is
      // compared with the first one of its name. The comparison of names is case-sensitive.
      const auto [it, added] = first.insert({c.name, {t.name, c.type}});
      EXPECT_TRUE(added || it->second.second == c.type)
          << c.name << " is " << schema::catalogue_text(c.type) << " in " << t.name << " but "
          << schema::catalogue_text(it->second.second) << " in " << it->second.first;
    }
}

TEST(ModelTables, TheWidestTablesAndTheOneColumnTables) {
  std::size_t widest = 0;
  std::vector<std::string> one_column;
  for (const auto& t : model_tables()) {
    widest = std::max(widest, t.columns.size());
    if (t.columns.size() == 1) one_column.push_back(t.name);
  }
  EXPECT_EQ(widest, 74u);
  EXPECT_EQ(table_named("PERSON").columns.size(), 74u);
  EXPECT_EQ(table_named("DEUDOR").columns.size(), 69u);
  EXPECT_EQ(table_named("FOLDER").columns.size(), 59u);
  // The order counts too: the names were collected in the order of the model.
  EXPECT_EQ(one_column, (std::vector<std::string>{"ELABOR", "GETIP"}));
}

}  // namespace
