// The wrappers that answer true or false, read singles, and guard a negative handle.
#include "datastore/typed_access.h"

#include <gtest/gtest.h>

#include "platform/qvdata/qvdata.h"
#include "tests/support/work_dir.h"

namespace {

TEST(TypedAccess, StatementQueriesAnswerTrueOrFalse) {
  testing_support::WorkDir dir;
  dir.use_sqlite();
  short init = 0, h = -1, s = -1, found = -1;
  QV_DB_Init(init);
  QV_DB_Declare_Conn("Default", 1);
  QV_DB_ConnSetDSName("Default", "ulksql");
  QV_DB_Connect("Default", h);
  ASSERT_EQ(QV_DB_OpenConnection(h), 0);
  ASSERT_EQ(QV_DB_Declare_Stmt(h, "single", "SELECT ?", "", s), 0);

  // The statement was declared as "single", so names match without regard to case, and found
  // receives its handle.
  EXPECT_TRUE(QV_DB_StmtIsDef(h, "SINGLE", found));
  EXPECT_EQ(found, s);
  EXPECT_FALSE(QV_DB_StmtIsDef(h, "other", found));
  // The one parameter has no value yet; setting it below is what turns the answer to true.
  EXPECT_FALSE(QV_DB_StmtIsBound(s));
  EXPECT_EQ(QV_DB_SetDouble(s, 1, 1.5, 0), 0);
  EXPECT_TRUE(QV_DB_StmtIsBound(s));

  ASSERT_EQ(QV_DB_StmtExecute(s), 0);
  ASSERT_EQ(QV_DB_StmtFetchNext(s), 0);
  double value = 0;
  int indicator = 0;
  EXPECT_EQ(QV_DB_GetColSingle(s, 1, value, indicator), 0);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(QV_DB_GetParmSingle(s, 1, value, indicator), 0);
  EXPECT_EQ(value, 1.5);
  // "SELECT ?" has a single parameter, so position 2 is an error.
  EXPECT_EQ(QV_DB_GetParmSingle(s, 2, value, indicator), qvdata::status::kError);

  EXPECT_EQ(QV_DB_SetClosable(s), 0);
  EXPECT_EQ(QV_DB_SetClosable(-1), 0);  // the library, asked, would answer kBadHandle
  // A handle that is not negative does reach the library, which refuses 99 because no such
  // statement was declared; -1 above is answered with 0 by the wrapper itself.
  EXPECT_EQ(QV_DB_SetClosable(99), qvdata::status::kBadHandle);
}

}  // namespace
