#include "startup/reorg_steps.h"

#include "datastore/protocol.h"
#include "platform/names/names.h"
#include "platform/tables/tables.h"
#include "schema/tables/create.h"
#include "startup/ground/shared.h"
#include "startup/messages.h"
#include "startup/step_error_hook.h"

namespace {

// The ALTER TABLE statements of the new columns; the first alters ESCALON, which only an
// existing database holds.
const char* const kNewColumns[] = {
    "ALTER TABLE [ESCALON] ADD [EscaMontoU] decimal( 12) null , [EscaMontoM] decimal( 12) null ",
    "ALTER TABLE [USUARI] ADD [Escalon] money null , [EscaCod] smallint null ",
    "ALTER TABLE [PREFCO] ADD [CPrefEScal] smallint null ",
    "ALTER TABLE [CDOCUM] ADD [CDocuPreSt] smallint null , [CDocuCoFec] datetime null , [CDocuCoUsu] smallint "
    "null , [CDocuApFec] datetime null , [CDocuApUsu] smallint null ",
};

constexpr double kColumnExists = 2705;  // SQL Server's native number: the column is there

struct NewIndex {
  const char* name;
  const char* drop;
  const char* create;
};

const NewIndex kNewIndexes[] = {
    {"USUAESCA", "DROP INDEX [USUARI].[USUAESCA]",
     "CREATE NONCLUSTERED INDEX [USUAESCA] ON [USUARI] ([EscaCod] ,[Escalon] )"},
    {"PRFCESCA", "DROP INDEX [PREFCO].[PRFCESCA]", "CREATE NONCLUSTERED INDEX [PRFCESCA] ON [PREFCO] ([CPrefEScal] )"},
    {"CDOCAPUS", "DROP INDEX [CDOCUM].[CDOCAPUS]", "CREATE NONCLUSTERED INDEX [CDOCAPUS] ON [CDOCUM] ([CDocuApUsu] )"},
    {"CDOCCOUS", "DROP INDEX [CDOCUM].[CDOCCOUS]", "CREATE NONCLUSTERED INDEX [CDOCCOUS] ON [CDOCUM] ([CDocuCoUsu] )"},
};

}  // namespace

void reorgtbl() { lock_and_drop_constraints(); }

void qv_rpgm2() {}

void reorgrnm() {
  tables::close_all();
  // A run that was interrupted after some of these committed is finished by the next one:
  // a column that is there already counts as added.
  const StepErrorHook hook([] {
    if (shared().qv_dbe == kColumnExists) shared().qv_eop = 0;
  });
  for (const char* statement : kNewColumns) run_statement(statement);
}

std::vector<std::string> model_column_statements() {
  return std::vector<std::string>(std::begin(kNewColumns) + 1, std::end(kNewColumns));
}

void add_model_columns() {
  for (const std::string& statement : model_column_statements()) run_statement(statement);
}

void reindex() { qvidx1(); }

void qvidx1() {
  tables::close_all();
  for (const NewIndex& index : kNewIndexes) {
    qv_msgw(std::string("Creando el índice ") + index.name + " ...");
    run_statement(index.drop, "FNF");
    run_statement(index.create);
    qv_msgw(" ");
  }
  tables::close_all();
}
