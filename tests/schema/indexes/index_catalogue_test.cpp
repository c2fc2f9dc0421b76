// Reading an index catalogue: the form of indexes.txt, and a clear error naming the line for
// anything that is not of that form.
#include "schema/indexes/index_catalogue.h"

#include <gtest/gtest.h>

#include "platform/desktop/errors.h"

namespace {

using schema::parse_index_steps;

// Feeds short catalogue texts to parse_index_steps and checks both outcomes: the steps built from
// a well-formed text and the error raised for a malformed one. A "step" line opens a step with its
// number, table and key index, and the indented lines after it add secondary indexes to that step.
// Comment lines and blank lines add nothing. The second argument is the source name that an error
// message puts before the line number.
TEST(IndexCatalogue, ReadsStepsTheirTablesAndTheirIndexes) {
  const auto steps = parse_index_steps(
      "# comment\n"
      "step 1 ACREED ACRE\n"
      "  ACREPERF PlazCod\n"
      "  ACRERUC Ruc_acreed Nro_acreed\n"
      "\n"
      "step 2 ACRLIN ALIN\n"
      "step 476 - IESCALA\n",
      "test.txt");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].number, 1);
  EXPECT_EQ(steps[0].table, "ACREED");
  EXPECT_EQ(steps[0].key_index, "ACRE");
  ASSERT_EQ(steps[0].indexes.size(), 2u);
  EXPECT_EQ(steps[0].indexes[1].name, "ACRERUC");
  EXPECT_EQ(steps[0].indexes[1].columns, (std::vector<std::string>{"Ruc_acreed", "Nro_acreed"}));
  EXPECT_TRUE(steps[1].indexes.empty());
  // A "-" in the table's place leaves the table unset, so code must not dereference step.table
  // before it knows that the step has one.
  EXPECT_FALSE(steps[2].table);
  EXPECT_EQ(steps[2].key_index, "IESCALA");
}

TEST(IndexCatalogue, AFaultyLineIsNamedWithItsNumberAndText) {
  const std::string good = "step 1 ACREED ACRE\n";
  struct Case {
    std::string text;
    int line;
    const char* what;
  } cases[] = {
      {"  ACREPERF PlazCod\n", 1, "an index outside a step"},
      {"step 1 ACREED\n", 1, "expected \"step <number>"},
      {"index 1 ACREED ACRE\n", 1, "expected \"step <number>"},
      {"step x ACREED ACRE\n", 1, "a step number is 1 to 9999"},
      {"step 1 acreed ACRE\n", 1, "not a table name"},
      {"step 1 ACREED Acre\n", 1, "not an index name"},
      {"step 1 ACREED ACREPERFX\n", 1, "not an index name"},
      {good + "step 1 ACRLIN ALIN\n", 2, "the step numbers must ascend"},
      {good + "  ACREPERF\n", 2, "an index takes a name and its columns"},
      {good + "  acreperf PlazCod\n", 2, "not an index name"},
      {good + "  ACREPERF Plaz]Cod\n", 2, "not a column name"},
      {good + "  ACREPERF PlazCod,Cod_dep\n", 2, "not a column name"},
      {"step 476 - IESCALA\n  IESC1 Cod\n", 2, "an index of a step that names no table"},
  };
  for (const auto& c : cases) {
    try {
      parse_index_steps(c.text, "indexes.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const desktop::RuntimeError& e) {
      EXPECT_EQ(e.number(), desktop::error::kInvalidData);
      // Only the start of the message is compared, so whatever follows the expected words may
      // change without breaking the test.
      const std::string prefix = "indexes.txt, line " + std::to_string(c.line) + ": " + c.what;
      EXPECT_EQ(e.message().substr(0, prefix.size()), prefix) << c.text;
    }
  }
}

}  // namespace
