// The statements of the model version's reorganisation steps, byte for byte as the
// database receives them.
#include "startup/reorg_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastore/connection.h"
#include "platform/desktop/dialogs.h"
#include "startup/ground/shared.h"
#include "tests/support/fake_session.h"
#include "tests/support/work_dir.h"

namespace {

TEST(ReorgSteps, TheNewColumnsAreAddedByTheFourStatementsExactly) {
  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  testing_support::FakeDatabase db;
  // The fake has to be in place before qv_csc01 connects, so that the connection is made to it.
  testing_support::use_fake(db);
  qv_csc01();
  ASSERT_TRUE(shared().qvconnected);
  // Drops whatever connecting has executed, so that the list below holds only the statements of
  // reorgrnm.
  db.executed.clear();
  reorgrnm();
  // Compares order, number and every blank, including those after "decimal(" and at the end of
  // each statement. Each table gets one ALTER for all its new columns.
  EXPECT_EQ(db.executed,
            (std::vector<std::string>{
                "ALTER TABLE [ESCALON] ADD [EscaMontoU] decimal( 12) null , [EscaMontoM] decimal( 12) null ",
                "ALTER TABLE [USUARI] ADD [Escalon] money null , [EscaCod] smallint null ",
                "ALTER TABLE [PREFCO] ADD [CPrefEScal] smallint null ",
                "ALTER TABLE [CDOCUM] ADD [CDocuPreSt] smallint null , [CDocuCoFec] datetime null , [CDocuCoUsu] "
                "smallint null , [CDocuApFec] datetime null , [CDocuApUsu] smallint null ",
            }));
  // An error dialog would be recorded here, so an empty list means the step ran without asking or
  // reporting anything.
  EXPECT_TRUE(dialogs.shown().empty());
  qv_csend();
}

}  // namespace
