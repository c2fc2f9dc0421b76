// The table-step pattern: the statement texts as they go to the server, byte for byte.
#include "schema/tables/table_step.h"

#include <gtest/gtest.h>

namespace {

using schema::StepAction;

// Compares the SQL of the table steps with fixed text: whole statements for small tables,
// fragments for the spelling of types, lengths for the longest, and the script that wraps a
// statement. The tables come from the model's own list by name, and an unknown name throws. A
// change in the catalogue can therefore fail these tests as well as a change in the statement
// builder.
const schema::Table& table_named(const std::string& name) {
  for (const auto& t : schema::model_tables())
    if (t.name == name) return t;
  throw std::runtime_error("no table " + name);
}

TEST(TableStep, CompleteStatements) {
  struct Case {
    const char* table;
    const char* create;
  } cases[] = {
      {"ACRLIN",
       "CREATE TABLE [ACRLIN] ([Nro_acreed] int NOT null , [Acr_linea] smallint NOT null , [Acr_texto] char(70) "
       "null , PRIMARY KEY([Nro_acreed], [Acr_linea])) "},
      {"ELABOR", "CREATE TABLE [ELABOR] ([ElabCod] smallint NOT null , PRIMARY KEY([ElabCod])) "},
      {"INVEFI",
       "CREATE TABLE [INVEFI] ([InvFFch] datetime NOT null , [Cod_deposi] smallint NOT null , "
       "PRIMARY KEY([InvFFch], [Cod_deposi])) "},
  };
  for (const auto& c : cases) {
    // The comparison includes the blank before each comma and the one after the last bracket. Key
    // columns appear twice, first with their type and then in the PRIMARY KEY list, in the same
    // order.
    EXPECT_EQ(schema::create_table_statement(table_named(c.table)), c.create);
  }
}

TEST(TableStep, TypesAreWrittenInTheStatementForm) {
  const std::string produc = schema::create_table_statement(table_named("PRODUC"));
  // rfind with position 0 tests only the start of the text. The statement form puts a blank after
  // the bracket of a decimal, while char and varchar have none.
  EXPECT_EQ(produc.rfind("CREATE TABLE [PRODUC] ([Cod_prod] decimal( 15) NOT null , ", 0), 0u) << produc;
  EXPECT_NE(produc.find("[ProdComent] TEXT null"), std::string::npos);
  const std::string folder = schema::create_table_statement(table_named("FOLDER"));
  EXPECT_NE(folder.find("[CarpCotRei] decimal( 11, 5) null"), std::string::npos);
  EXPECT_NE(folder.find("[Carpubi] varchar(360) null"), std::string::npos);
  const std::string subfam = schema::create_table_statement(table_named("SUBFAM"));
  // This column is outside the key, so its NOT null comes from the catalogue's nullability and not
  // from being a key column.
  EXPECT_NE(subfam.find(" , [ProdIva] smallint NOT null , "), std::string::npos);
  const std::string limite = schema::create_table_statement(table_named("LIMITE"));
  EXPECT_NE(limite.find("[Lim_apor] money NOT null"), std::string::npos);
}

TEST(TableStep, TheLongestStatementsGoWhole) {
  EXPECT_EQ(schema::create_table_statement(table_named("PERSON")).size(), 2044u);
  EXPECT_EQ(schema::create_table_statement(table_named("DEUDOR")).size(), 1963u);
  EXPECT_EQ(schema::create_table_statement(table_named("FOLDER")).size(), 1650u);
  std::size_t longest = 0;
  for (const auto& t : schema::model_tables()) longest = std::max(longest, schema::create_table_statement(t).size());
  // The maximum equals the length for PERSON, so no other table's statement is longer.
  EXPECT_EQ(longest, 2044u);
}

TEST(TableStep, ScriptIsOneLineThenDropUnderFnfThenCreate) {
  const auto& acreed = table_named("ACREED");
  const auto script = schema::table_step_script(acreed);
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(script[0], schema::progress("Creando la tabla ACREED (Remote)."));
  // The drop comes before the create, so that a table left by an earlier creation does not stand
  // in its way. Only the drop carries "FNF"; the create goes with an empty second argument.
  EXPECT_EQ(script[1], schema::statement("DROP TABLE [ACREED]", "FNF"));
  EXPECT_EQ(script[2], schema::statement(schema::create_table_statement(acreed), ""));
  EXPECT_EQ(schema::table_step_name(1), "qvt0001");
  // The table number is padded to four digits, which is enough for 9999, the highest number that
  // the catalogue accepts.
  EXPECT_EQ(schema::table_step_name(475), "qvt0475");
}

}  // namespace
