/*
 * Chains the data-access calls from the declaration to the lock statement; the first that does not
 * return 0 ends the chain, and the caller gets -1.
 */
#include "tests/support/other_run.h"

#include "platform/qvdata/qvdata.h"
#include "tests/platform/qvdata/lock_statement.h"

namespace testing_support {

short hold_database_as_another_run() {
  short init = 0, other = -1;
  QV_DB_Init(init);
  if (QV_DB_Declare_Conn("Other", 1) != 0 || QV_DB_ConnSetDSName("Other", "ulksql") != 0 ||
      QV_DB_Connect("Other", other) != 0 || QV_DB_OpenConnection(other) != 0 ||
      QV_DB_ExecImm(other, "", kLockStatement) != 0)
    return -1;
  return other;
}

}  // namespace testing_support
