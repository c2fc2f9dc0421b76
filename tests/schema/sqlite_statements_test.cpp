// Every statement of the table and index steps on the embedded database, through the real
// driver manager and SQLite ODBC driver.
#include <gtest/gtest.h>

#include <set>

#include "platform/qvdata/qvdata.h"
#include "schema/indexes/index_step.h"
#include "schema/tables/table_step.h"
#include "tests/support/work_dir.h"

namespace {

class SqliteStatements : public testing::Test {
 protected:
  short open_default() {
    const short h = testing_support::open_default_datastore();
    EXPECT_GE(h, 0);
    return h;
  }

  // The native number of the connection's first error.
  int native_error(short h) {
    std::string message(200, ' '), state(200, ' ');
    int native = 0;
    QV_DB_GetFirstConnError(h, 200, message, 200, state, native);
    return native;
  }

  testing_support::WorkDir dir;
};

TEST_F(SqliteStatements, EveryTableAndIndexIsCreatedButThoseOverColumnsThatNoTableStepMakes) {
  dir.use_sqlite();
  const short h = open_default();
  ASSERT_GE(h, 0);

  for (const auto& table : schema::model_tables()) {
    EXPECT_NE(QV_DB_ExecImm(h, "", schema::drop_table_statement(table)), 0) << table.name;
    EXPECT_EQ(native_error(h), 3701) << table.name;
    EXPECT_EQ(QV_DB_ExecImm(h, "", schema::create_table_statement(table)), 0) << table.name;
  }

  const std::set<std::string> over_missing_columns = {"CDOCAPUS", "CDOCCOUS", "PRFCESCA", "USUAESCA", "SCORCORR"};
  int created = 0;
  for (const auto& step : schema::model_index_steps())
    for (const auto& index : step.indexes) {
      EXPECT_NE(QV_DB_ExecImm(h, "", schema::drop_index_statement(*step.table, index)), 0) << index.name;
      EXPECT_EQ(native_error(h), 3701) << index.name;
      const bool ok = QV_DB_ExecImm(h, "", schema::create_index_statement(*step.table, index)) == 0;
      EXPECT_EQ(ok, over_missing_columns.count(index.name) == 0) << index.name;
      created += ok;
    }
  EXPECT_EQ(created, 578 - 5);

  // Once made, a table and an index are dropped by the same statements.
  const auto& acreed = schema::model_tables().front();
  const auto& step = schema::model_index_steps().front();
  EXPECT_EQ(QV_DB_ExecImm(h, "", schema::drop_index_statement(*step.table, step.indexes.front())), 0);
  EXPECT_EQ(QV_DB_ExecImm(h, "", schema::drop_table_statement(acreed)), 0);
}

}  // namespace
