// The create path on the embedded SQLite: the whole schema, checked against the database's
// own catalogue, a second creation over a filled database, and the log of a creation.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <map>

#include "datastore/connection.h"
#include "platform/desktop/char_window.h"
#include "platform/desktop/dialogs.h"
#include "platform/qvdata/qvdata.h"
#include "platform/values/text.h"
#include "schema/indexes/index_catalogue.h"
#include "schema/tables/column_type.h"
#include "schema/tables/table_catalogue.h"
#include "startup/entry.h"
#include "startup/ground/shared.h"
#include "startup/reorg_window.h"
#include "tests/startup/run_support.h"
#include "tests/support/failing_session.h"
#include "tests/support/other_run.h"
#include "tests/support/sqlite_catalogue.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::DbColumn;
using testing_support::SqliteCatalogue;

// The columns that the model version adds to tables that the table steps create.
const std::map<std::string, std::vector<DbColumn>> kNewColumns = {
    {"USUARI", {{"Escalon", "money", false, 0}, {"EscaCod", "smallint", false, 0}}},
    {"PREFCO", {{"CPrefEScal", "smallint", false, 0}}},
    {"CDOCUM",
     {{"CDocuPreSt", "smallint", false, 0},
      {"CDocuCoFec", "datetime", false, 0},
      {"CDocuCoUsu", "smallint", false, 0},
      {"CDocuApFec", "datetime", false, 0},
      {"CDocuApUsu", "smallint", false, 0}}},
};

// Fixture for creations in a work directory of their own, where ulksql.db can be opened afterwards
// and compared with model_tables() and model_index_steps(). SetUp lays out what a successful
// creation needs, and a test varies the outcome by overwriting or removing one of those files, or
// by disturbing the database, before it starts the run. Message boxes go to the scripted dialogs,
// so a test can state that none was shown or read the text of the one that was.
class CreatePath : public testing::Test {
 protected:
  void SetUp() override {
    dir.use_sqlite();
    dir.write("CREATE.QSD", "creation\n");
    // The first setting chooses the creation; without it the start-up takes the reorganisation.
    // The second gives the English closing texts that the tests compare, though the progress lines
    // stay Spanish.
    dir.write("QV_posky.DAT", "qv_mnu_fil = \"MCREDB\"\nqv_msgl = \"eng\"\n");
    testing_support::write_model_tables();
  }

  std::string database() const { return (dir / "ulksql.db").string(); }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  // Declared after dialogs because it is built from it; members are destroyed in reverse order, so
  // it also goes first.
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(CreatePath, AnEmptyDatabaseGetsTheWholeModel) {
  dir.write("REORGPGM.GEN", "a reorganisation to come\n");  // without REORGTBL.GEN: not the creation's
  dir.write("menu.exe", "the program");
  dir.write("menu.qsd", "its specification");
  const auto run = testing_support::run_unattended();
  EXPECT_EQ(run.status, 0);
  // The last 26 characters are the two closing lines, 16 and 10 long with their line ends; the
  // progress lines come before them.
  EXPECT_EQ(run.output.substr(run.output.size() - 26), "Create complete\nQVReorgOk\n");
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(dir.read("REORGPGM.GEN"), "a reorganisation to come\n");
  // The copy-model request keeps the programs it replaces.
  EXPECT_EQ(dir.read("rmenu.exe"), "the program");
  EXPECT_EQ(dir.read("rmenu.qsd"), "its specification");

  SqliteCatalogue db(database());
  EXPECT_EQ(db.tables().size(), 355u);  // the model's 354 and SPERCORR
  std::size_t columns = 0;
  for (const schema::Table& table : schema::model_tables()) {
    std::vector<DbColumn> expected;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const schema::Column& c = table.columns[i];
      // The last field is the position in the primary key, counted from 1, and 0 outside the key.
      // The column index serves for it because key columns come first: Acr_linea, at index 1 in
      // ACRLIN, gets 2. The type is lowered since the statement form writes TEXT in capitals.
      expected.push_back(
          {c.name, values::lower(schema::statement_text(c.type)), c.not_null, c.key ? static_cast<int>(i) + 1 : 0});
    }
    // The added columns are expected after the model's own, in the order of kNewColumns.
    if (const auto it = kNewColumns.find(table.name); it != kNewColumns.end())
      expected.insert(expected.end(), it->second.begin(), it->second.end());
    EXPECT_EQ(db.columns(table.name), expected) << table.name;
    columns += expected.size();
  }
  // The eight are the added columns: two in USUARI, one in PREFCO and five in CDOCUM.
  EXPECT_EQ(columns, 3044u + 8u);
  EXPECT_EQ(db.columns("SPERCORR"), (std::vector<DbColumn>{{"Cod_corred", "smallint", false, 0}}));

  std::size_t indexes = 0;
  for (const schema::IndexStep& step : schema::model_index_steps()) {
    // A step without a table has no table name to look up. Such steps carry no secondary index, as
    // the total of 578 is the same here and in the log test, which skips none.
    if (!step.table) continue;
    std::vector<std::string> expected_names;
    for (const schema::SecondaryIndex& index : step.indexes) {
      // The database knows an index as table, dot, index name, for example USUARI.USUAESCA. SQLite
      // keeps index names unique across the whole database, so the prefix separates equal names on
      // different tables.
      const std::string name = *step.table + "." + index.name;
      expected_names.push_back(name);
      EXPECT_EQ(db.index_columns(name), index.columns) << name;
    }
    std::sort(expected_names.begin(), expected_names.end());
    // Comparing the full list also catches an index that the model does not have; the sort above
    // puts the expected names in the order that the catalogue gives.
    EXPECT_EQ(db.indexes(*step.table), expected_names) << *step.table;
    indexes += step.indexes.size();
  }
  EXPECT_EQ(indexes, 578u);
}

TEST_F(CreatePath, ASecondCreationEmptiesAndMakesEverythingAgain) {
  ASSERT_EQ(testing_support::run_unattended().status, 0);
  dir.write("REORGTBL.GEN", "generated\n");  // a creation with both files erases both
  dir.write("REORGPGM.GEN", "generated\n");
  {
    // The block ends the life of this catalogue object before the second run starts.
    SqliteCatalogue db(database());
    // The rows are witnesses: a count of 0 after the second run shows that the table was emptied,
    // and the row in SPERCORR shows that this table was left alone.
    db.execute("INSERT INTO ELABOR VALUES (1)");
    db.execute("INSERT INTO USUARI (UsuaCod, EscaCod) VALUES (7, 3)");
    db.execute("INSERT INTO SPERCORR VALUES (5)");
  }
  const auto run = testing_support::run_unattended();
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(dialogs.shown().empty());
  SqliteCatalogue db(database());
  EXPECT_EQ(db.count("ELABOR"), 0);
  EXPECT_EQ(db.count("USUARI"), 0);
  EXPECT_EQ(db.count("SPERCORR"), 1);  // not the model's: kept as it was
  // This index lies on the two columns added to USUARI, so it can exist only if the second
  // creation added them again.
  EXPECT_EQ(db.index_columns("USUARI.USUAESCA"), (std::vector<std::string>{"EscaCod", "Escalon"}));
  EXPECT_FALSE(dir.exists("REORGTBL.GEN"));
  EXPECT_FALSE(dir.exists("REORGPGM.GEN"));
}

TEST_F(CreatePath, TheLogHoldsALineForEveryTableAndTwoPlusTwoForEveryIndexStep) {
  register_programs();
  qv_csc01();
  // The window is driven directly, not through run_unattended, so that its list can be read
  // afterwards. The creation runs inside click(), which is why the state is already done on the
  // next line.
  auto* window = new qvReorgWindow("eng", "CRE");
  window->show();
  window->okbutton->click();
  EXPECT_EQ(window->state(), qvReorgWindow::State::done);
  EXPECT_FALSE(desktop::window_exists("_WWAIT"));  // closed again after the indexes

  std::vector<std::string> log;
  for (int i = 0; i < window->output->count(); ++i) log.push_back(window->output->item(i)->text().toStdString());
  std::vector<std::string> expected = {"1. Bloqueando el uso de tablas a reorganizar.",
                                       "2. Eliminando restricciones de integridad referencial."};
  for (const schema::Table& table : schema::model_tables())
    expected.push_back("Creando la tabla " + table.name + " (Remote).");
  for (const schema::IndexStep& step : schema::model_index_steps()) {
    expected.push_back("Creando el índice " + step.key_index + " ...");
    expected.push_back("");
    for (const schema::SecondaryIndex& index : step.indexes) {
      expected.push_back("Creando el índice " + index.name + " ...");
      expected.push_back("");
    }
  }
  // 2 + 354 + 716 + 1156 = 2228 lines. The literal figures guard against a shrunken model, which
  // would shorten the log and the expected list alike.
  EXPECT_EQ(log.size(), 2u + 354u + 2u * 358u + 2u * 578u);
  EXPECT_EQ(log, expected);
  window->ReleaseAll();
}

TEST_F(CreatePath, ACreationRefusedOnAHeldDatabaseChangesNothing) {
  // The creation step ran before the lock, so that SPERCORR was made on a held database.
  dir.write("QV_posky.DAT", "qv_mnu_fil = \"MCREDB\"\nqv_lock_bound = 0.3\n");
  // A table that belongs to nobody's model, made before the database is held, so that any change
  // by the refused run can be told from what was there.
  SqliteCatalogue(database()).execute("CREATE TABLE [KEPT] ([a] int)");
  ASSERT_GE(testing_support::hold_database_as_another_run(), 0);
  const auto run = testing_support::run_unattended();
  EXPECT_EQ(run.status, desktop::status::kRefused);
  EXPECT_NE(run.output.find("La base de datos está en uso por otra ejecución.\n"), std::string::npos) << run.output;
  // Exactly this table remains: neither SPERCORR nor a table of the model was made.
  EXPECT_EQ(SqliteCatalogue(database()).tables(), std::vector<std::string>{"KEPT"});
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CreatePath, WithoutCreateQsdOrTheAttributeTableNothingIsCreated) {
  struct Case {
    const char* missing;
    const char* output;
  } cases[] = {{"CREATE.QSD", "No creation specifications found\nCreate not completed\n"},
               {"QV_ATT.DBF", "QAVOREN file \"QV_ATT\" does not exist\nCreate not completed\n"}};
  for (const Case& c : cases) {
    // Both files are written anew for each case, because the case before removed one of them.
    // Otherwise the second case would still lack CREATE.QSD and get the first message.
    dir.write("CREATE.QSD", "creation\n");
    testing_support::write_model_tables();
    std::remove((dir / c.missing).c_str());
    const auto run = testing_support::run_unattended();
    EXPECT_EQ(run.status, 1) << c.missing;
    // The whole output is compared, so no progress line may come before the refusal.
    EXPECT_EQ(run.output, c.output);
    EXPECT_TRUE(SqliteCatalogue(database()).tables().empty()) << c.missing;
  }
}

// A statement that fails in the middle of a creation, on the real database: the protocol's
// box ends the run with status 2, no statement goes after it, and nothing says "complete".
TEST_F(CreatePath, AStatementThatFailsInTheMiddleAbortsTheCreation) {
  const std::string message = "Could not allocate space for object in database because the filegroup is full.";
  // The 354 table steps send 708 statements, a drop and a create each, so the 500th falls among
  // them. The native error number 1105 is the one that the box must show.
  testing_support::StatementFailure failure{.nth = 500, .error = {message, "42000", 1105}};
  // The run reports back through this object: executed and failed are read after it, so it has to
  // outlive the run.
  testing_support::fail_statement(failure);

  const auto run = testing_support::run_unattended();

  EXPECT_EQ(run.status, desktop::status::kAborted);
  // The failing statement is counted too, so 500 means that none was sent after it.
  EXPECT_EQ(failure.executed, 500);
  // It is one of a table step's two statements: the tables before that one are made, it and
  // those after it are not.
  const std::vector<schema::Table>& tables = schema::model_tables();
  // The failed statement may be either of the step's two. The drop is compared whole and the
  // create by its beginning; the closing bracket keeps a table whose name merely starts the same
  // from matching.
  const auto failed = std::find_if(tables.begin(), tables.end(), [&](const schema::Table& t) {
    return failure.failed == "DROP TABLE [" + t.name + "]" ||
           failure.failed.rfind("CREATE TABLE [" + t.name + "] (", 0) == 0;
  });
  // Must stop the test here, since the iterator is dereferenced below.
  ASSERT_NE(failed, tables.end()) << failure.failed;
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Error: 1105. The text for the message is: \"" + message + "\" Aborting.");
  // Without its first letter the word is found in both "Complete" and "complete".
  EXPECT_EQ(run.output.find("omplete"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("QVReorgOk"), std::string::npos);
  const std::string last_line = "Creando la tabla " + failed->name + " (Remote).\n";
  // A table step writes its progress line before its two statements, so this is the last line
  // whichever of them failed.
  EXPECT_EQ(run.output.substr(run.output.size() - last_line.size()), last_line);

  std::vector<std::string> made = SqliteCatalogue(database()).tables();
  std::vector<std::string> expected = {"SPERCORR"};
  // The range stops before the failed table: the database was empty, so neither a failed drop nor
  // a failed create leaves that table behind. SPERCORR is there because it is made before the
  // table steps.
  for (auto t = tables.begin(); t != failed; ++t) expected.push_back(t->name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(made, expected);
}

}  // namespace
