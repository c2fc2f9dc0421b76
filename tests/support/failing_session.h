// The real ODBC session with one failure on request: the test says which statement text
// fails and with what error, and every other call reaches the database unchanged. So a test
// can fail a path in its middle, on the real database, and see what the path makes of it.
#pragma once

#include <string>

#include "platform/qvdata/session.h"

namespace testing_support {

struct StatementFailure {
  long nth = 1;        // the statement that fails, counted from 1 over every session made
  qvdata::Diag error;  // what the failed statement reports
  long executed = 0;   // statement texts executed so far, the failed one included
  std::string failed;  // the text that failed, once it has
};

// Sessions made from now on are ODBC sessions that count the statement texts they execute
// (immediate executions, as every step runs its statements) and fail the nth one with
// failure.error instead of sending it. Until the run is reset.
void fail_statement(StatementFailure& failure);

}  // namespace testing_support
