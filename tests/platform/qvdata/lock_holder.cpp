// Takes the application lock in a process of its own: connects "Default" as the working
// directory's odbc.ini names it, runs the lock statement, writes "<status> <native>" and a
// line end, and holds the lock until its standard input ends.
#include <cstdio>
#include <string>

#include "platform/qvdata/qvdata.h"
#include "tests/platform/qvdata/lock_statement.h"

int main() {
  short init = 0;
  QV_DB_Init(init);
  QV_DB_Declare_Conn("Default", 1);
  QV_DB_ConnSetDSName("Default", "ulksql");
  short h = -1;
  QV_DB_Connect("Default", h);
  short status = QV_DB_OpenConnection(h);
  if (status == 0) status = QV_DB_ExecImm(h, "", testing_support::kLockStatement);
  std::string message(200, ' '), state(10, ' ');
  int native = 0;
  if (status != 0) QV_DB_GetFirstConnError(h, 200, message, 10, state, native);
  std::printf("%d %d\n", status, native);
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  QV_DB_End();
  return 0;
}
