// The model's column types: which texts are types, and how the catalogue and the
// statements write them.
#include "schema/tables/column_type.h"

#include <gtest/gtest.h>

namespace {

using schema::parse_column_type;

// Parses each column type from its catalogue text and writes it back in two forms, then lists
// texts that the parser must refuse. The catalogue form has to come back unchanged, while the
// statement form differs for decimals, where a blank precedes each number: "decimal(12,4)" becomes
// "decimal( 12, 4)". A decimal without a scale stays distinct from one with scale 0. A refused
// text gives an empty result.
TEST(ColumnType, EachKindInTheCatalogueAndTheStatementForm) {
  struct Case {
    const char* catalogue;
    const char* statement;
  } cases[] = {{"smallint", "smallint"},
               {"int", "int"},
               {"datetime", "datetime"},
               {"money", "money"},
               {"smallmoney", "smallmoney"},
               {"TEXT", "TEXT"},
               {"char(1)", "char(1)"},
               {"char(256)", "char(256)"},
               {"varchar(360)", "varchar(360)"},
               {"decimal(15)", "decimal( 15)"},
               {"decimal(12,4)", "decimal( 12, 4)"},
               {"decimal(10,6)", "decimal( 10, 6)"},
               {"decimal(7,0)", "decimal( 7, 0)"}};
  for (const auto& c : cases) {
    const auto type = parse_column_type(c.catalogue);
    // Stops the test here, because the next lines dereference the result.
    ASSERT_TRUE(type) << c.catalogue;
    EXPECT_EQ(schema::catalogue_text(*type), c.catalogue);
    EXPECT_EQ(schema::statement_text(*type), c.statement);
  }
}

// The match is exact and covers the whole text: "TEXT" is a type but "text" is not, and neither
// trailing words nor the statement form with its blanks are accepted. Lengths must be above 0 and
// have no leading zero, char(8001) and decimal(39) are too large, and a scale may not exceed its
// precision, as in decimal(5,6).
TEST(ColumnType, TextsThatAreNoTypeOfTheModel) {
  for (const char* text : {"",
                           "text",
                           "Text",
                           "INT",
                           "numeric(5)",
                           "char",
                           "char()",
                           "char(0)",
                           "char(8001)",
                           "char(07)",
                           "char(-1)",
                           "char(1)x",
                           "varchar(x)",
                           "decimal( 12, 4)",
                           "decimal(12,)",
                           "decimal(,4)",
                           "decimal(0)",
                           "decimal(39)",
                           "decimal(5,6)",
                           "decimal(12,4,1)",
                           "int; DROP TABLE X",
                           "char(10) NOT null"})
    EXPECT_FALSE(parse_column_type(text)) << text;
}

}  // namespace
