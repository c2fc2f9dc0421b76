// The index-step pattern: its progress lines and statement texts, byte for byte.
#include "schema/indexes/index_step.h"

#include <gtest/gtest.h>

namespace {

using schema::progress;
using schema::statement;

// Compares the text that index steps generate with literals, first single statements, then whole
// scripts, and last checks the shape of the script of every step in the model. Two lookup helpers
// fetch a step by number and a secondary index by name, and throw with the missing key in the
// message when there is no match. Both return references and not copies, so the model's collection
// must outlive the call. No database takes part; only the generated text is examined.
const schema::IndexStep& step_numbered(int number) {
  for (const auto& step : schema::model_index_steps())
    if (step.number == number) return step;
  throw std::runtime_error("no step " + std::to_string(number));
}

// The result refers into the step passed in and is valid only as long as that step is.
const schema::SecondaryIndex& index_named(const schema::IndexStep& step, const std::string& name) {
  for (const auto& index : step.indexes)
    if (index.name == name) return index;
  throw std::runtime_error("no index " + name);
}

TEST(IndexStep, CompleteStatements) {
  struct Case {
    int step;
    const char* index;
    const char* drop;
    const char* create;
  } cases[] = {
      {1, "ACREPERF", "DROP INDEX [ACREED].[ACREPERF]",
       "CREATE NONCLUSTERED INDEX [ACREPERF] ON [ACREED] ([PlazCod] )"},
      {156, "USUAESCA", "DROP INDEX [USUARI].[USUAESCA]",
       "CREATE NONCLUSTERED INDEX [USUAESCA] ON [USUARI] ([EscaCod] ,[Escalon] )"},
      {310, "KENROTS", "DROP INDEX [KVENTA].[KENROTS]",
       "CREATE NONCLUSTERED INDEX [KENROTS] ON [KVENTA] ([kvenRollSe] ,[kvenRollNr] ,[kvenTimeSt] )"},
      {211, "EYCPER", "DROP INDEX [EYCPER].[EYCPER]", nullptr},
      {4, "FAMPROD", "DROP INDEX [PRODUC].[FAMPROD]", nullptr},
      {402, "RETVVENC", "DROP INDEX [RETVEN].[RETVVENC]",
       "CREATE NONCLUSTERED INDEX [RETVVENC] ON [RETVEN] ([VDocTip] ,[VDocNro] ,[VenRFVto] ,[VenrATip] ,[VenrANro] "
       ",[VenRVTip] )"},
  };
  for (const auto& c : cases) {
    const auto& step = step_numbered(c.step);
    const auto& index = index_named(step, c.index);
    // The table is dereferenced unchecked, so a case may only name a step that has one; step 476,
    // for instance, could not stand here.
    EXPECT_EQ(schema::drop_index_statement(*step.table, index), c.drop);
    // A null create text limits the case to its drop statement, as for EYCPER and FAMPROD.
    if (c.create) {
      EXPECT_EQ(schema::create_index_statement(*step.table, index), c.create);
    }
  }
}

TEST(IndexStep, TheSevenColumnIndex) {
  const schema::SecondaryIndex* widest = nullptr;
  const schema::IndexStep* owner = nullptr;
  // The strict comparison keeps the first index among equally wide ones, and owner is set together
  // with widest because the create statement needs the table of the same step.
  for (const auto& step : schema::model_index_steps())
    for (const auto& index : step.indexes)
      if (!widest || index.columns.size() > widest->columns.size()) widest = &index, owner = &step;
  ASSERT_NE(widest, nullptr);
  EXPECT_EQ(widest->name, "PHORCCOE");
  EXPECT_EQ(schema::create_index_statement(*owner->table, *widest),
            "CREATE NONCLUSTERED INDEX [PHORCCOE] ON [PHORES] ([Cod_per] ,[MaReLocal] ,[MaReSector] ,[MaReSeccio] "
            ",[FecEoS] ,[PHoras] ,[PMinut] )");
}

// Whole scripts are compared, so the order, the kind of each action and the mask on the drop all
// count. Step 290 has no secondary index and stops after its announcement and blank line, while
// step 291 has one and adds four actions: a progress line, the drop, the create and a closing
// blank.
TEST(IndexStep, AnnouncementThenLineDropCreateBlankForEachIndex) {
  const schema::StepScript relo = {progress("Creando el índice RELO ..."), progress(" ")};
  EXPECT_EQ(schema::index_step_script(step_numbered(290)), relo);

  const schema::StepScript seks = {progress("Creando el índice SEKS ..."),
                                   progress(" "),
                                   progress("Creando el índice SEKSSEKZ ..."),
                                   statement("DROP INDEX [SEKSEC].[SEKSSEKZ]", "FNF"),
                                   statement("CREATE NONCLUSTERED INDEX [SEKSSEKZ] ON [SEKSEC] ([Cod_seccio] )"),
                                   progress(" ")};
  EXPECT_EQ(schema::index_step_script(step_numbered(291)), seks);

  // This step has no table, yet gives the same two lines as step 290, since a table is needed only
  // for the statements of secondary indexes.
  const schema::StepScript escala = {progress("Creando el índice IESCALA ..."), progress(" ")};
  EXPECT_EQ(schema::index_step_script(step_numbered(476)), escala);

  const schema::StepScript scor = {progress("Creando el índice SCOR ..."),
                                   progress(" "),
                                   progress("Creando el índice SCORCORR ..."),
                                   statement("DROP INDEX [SPERCORR].[SCORCORR]", "FNF"),
                                   statement("CREATE NONCLUSTERED INDEX [SCORCORR] ON [SPERCORR] ([Cod_corred] )"),
                                   progress(" ")};
  EXPECT_EQ(schema::index_step_script(step_numbered(479)), scor);
}

TEST(IndexStep, TheKeyIndexIsOnlyAnnounced) {
  for (const auto& step : schema::model_index_steps()) {
    const auto script = schema::index_step_script(step);
    // Two actions announce the key index and each secondary index adds four, so a step with one
    // index gives 2 + 4 * 1 = 6.
    EXPECT_EQ(script.size(), 2 + 4 * step.indexes.size()) << step.number;
    for (const auto& action : script) {
      if (action.kind != schema::StepAction::Kind::statement) continue;
      // The closing bracket belongs to the search text: key index SEKS is a prefix of SEKSSEKZ,
      // and without the bracket the secondary index's own drop would match.
      EXPECT_EQ(action.text.find("].[" + step.key_index + "]"), std::string::npos) << action.text;
      EXPECT_EQ(action.text.find("NONCLUSTERED INDEX [" + step.key_index + "]"), std::string::npos) << action.text;
    }
  }
  EXPECT_EQ(schema::index_step_name(1), "qvi0001");
  EXPECT_EQ(schema::index_step_name(479), "qvi0479");
}

}  // namespace
