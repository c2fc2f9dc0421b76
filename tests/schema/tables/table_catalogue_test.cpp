// Reading a table catalogue: the form of tables.txt, and a clear error naming the line for
// anything that is not of that form.
#include "schema/tables/table_catalogue.h"

#include <gtest/gtest.h>

#include "platform/desktop/errors.h"

namespace {

using schema::parse_tables;

// Feeds short catalogue texts to parse_tables and checks what comes back: the tables with their
// columns and keys, or a desktop::RuntimeError that tells where the text went wrong. The second
// argument is the name that the messages begin with; no file of that name is made here. One test
// covers the accepted form, the other two cover refused lines and the wording of the error.
TEST(TableCatalogue, ReadsTablesColumnsNullabilityAndKey) {
  const auto tables = parse_tables(
      "# comment\n"
      "\n"
      "table 2 ACRLIN\n"
      "  Nro_acreed int key\n"
      "  Acr_linea smallint key\n"
      "  # a comment among the columns\n"
      "  Acr_texto char(70) null\n"
      "\ttable_col smallint notnull\n"
      "table 16 ELABOR\n"
      "  ElabCod smallint key\n",
      "test.txt");
  ASSERT_EQ(tables.size(), 2u);
  const auto& t = tables[0];
  EXPECT_EQ(t.number, 2);
  EXPECT_EQ(t.name, "ACRLIN");
  EXPECT_EQ(t.key_size, 2u);
  // Four columns: the comment among them is skipped, and the line indented by a tab is a column
  // although its name begins with "table".
  ASSERT_EQ(t.columns.size(), 4u);
  EXPECT_EQ(t.columns[1].name, "Acr_linea");
  // The single word "key" gives both properties; "notnull", as on the fourth column, gives only
  // the second.
  EXPECT_TRUE(t.columns[1].key && t.columns[1].not_null);
  EXPECT_EQ(schema::catalogue_text(t.columns[2].type), "char(70)");
  EXPECT_FALSE(t.columns[2].key || t.columns[2].not_null);
  EXPECT_TRUE(!t.columns[3].key && t.columns[3].not_null);
  EXPECT_EQ(tables[1].columns.size(), 1u);
  // A text with nothing but comments is an empty catalogue, not an error.
  EXPECT_TRUE(parse_tables("# nothing\n", "test.txt").empty());
}

TEST(TableCatalogue, AFaultyLineIsNamedWithItsNumberAndText) {
  const std::string good = "table 1 ACREED\n  Nro_acreed int key\n";
  struct Case {
    std::string text;
    // For a table without a key this is the line of its heading, 1, even though the lack shows
    // only when the next table begins or the text ends.
    int line;
    const char* what;
  } cases[] = {
      {"  Nro_acreed int key\n", 1, "a column outside a table"},
      {"tabla 1 ACREED\n", 1, "expected \"table <number> <NAME>\""},
      {"table 1\n", 1, "expected \"table <number> <NAME>\""},
      {"table 0 ACREED\n", 1, "a table number is 1 to 9999"},
      {"table 01 ACREED\n", 1, "a table number is 1 to 9999"},
      {"table 10000 ACREED\n", 1, "a table number is 1 to 9999"},
      {"table 1 acreed\n", 1, "not a table name"},
      {"table 1 ACREEDORE\n", 1, "not a table name"},
      {"table 1 A\n", 1, "not a table name"},
      {"table 1 [ACREED]\n", 1, "not a table name"},
      {good + "table 1 ACRLIN\n  a int key\n", 3, "the table numbers must ascend"},
      {good + "table 2 ACREED\n  a int key\n", 3, "the table is named twice"},
      {good + "  Nom_acreed char(30)\n", 3, "a column takes a name"},
      {good + "  Nom_acreed char(30) null extra\n", 3, "a column takes a name"},
      {good + "  Nom_acreed decimal( 12, 4) null\n", 3, "a column takes a name"},
      {good + "  Nom_acreed] char(30) null\n", 3, "not a column name"},
      {good + "  Nombre_acree char(30) null\n", 3, "not a column name"},
      {good + "  _Nom char(30) null\n", 3, "not a column name"},
      {good + "  Nom_acreed string null\n", 3, "not a column type"},
      {good + "  Nom_acreed char(30) nullable\n", 3, "the nullability is"},
      {good + "  Nom_acreed TEXT key\n", 3, "a key column cannot be of this type"},
      {good + "  Nom_acreed char(30) null\n  Acr_linea int key\n", 4, "the key columns must come first"},
      {good + "  NRO_ACREED int null\n", 3, "the column is named twice in its table"},
      {"table 1 ACREED\n  Nom_acreed char(30) null\ntable 2 ACRLIN\n  a int key\n", 1, "the table has no key column"},
      {"table 1 ACREED\n", 1, "the table has no key column"},
  };
  for (const auto& c : cases) {
    try {
      parse_tables(c.text, "tables.txt");
      // Reached only when nothing was thrown; the failure is recorded and the loop goes on with
      // the next case.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const desktop::RuntimeError& e) {
      EXPECT_EQ(e.number(), desktop::error::kInvalidData);
      const std::string prefix = "tables.txt, line " + std::to_string(c.line) + ": " + c.what;
      // Only the beginning of the message is compared, because the reason may go on and the quoted
      // line follows it.
      EXPECT_EQ(e.message().substr(0, prefix.size()), prefix) << c.text;
    }
  }
}

TEST(TableCatalogue, TheErrorQuotesTheFaultyLine) {
  try {
    parse_tables("table 1 ACREED\n  Nro_acreed inte key\n", "tables.txt");
    FAIL();
  } catch (const desktop::RuntimeError& e) {
    // The line is quoted with its own indentation, hence three blanks after the colon: one from
    // the message and two from the line.
    EXPECT_EQ(e.message(), "tables.txt, line 2: not a column type:   Nro_acreed inte key");
  }
}

}  // namespace
