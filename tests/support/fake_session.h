// A scripted database behind the data-access library, for tests that need a DBMS this
// machine does not have or a failure on request.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/qvdata/session.h"

namespace testing_support {

struct FakeDatabase {
  std::optional<std::string> dbms = "Microsoft SQL Server";  // nothing: cannot be identified
  bool connect_ok = true;
  qvdata::Diags connect_errors;
  // The outcome of each execution in turn; an empty queue succeeds.
  std::deque<qvdata::Diags> outcomes;  // an empty Diags succeeds
  std::vector<std::string> executed;

  // Makes the next execution fail with one error.
  void fail_next(int native, const std::string& message, const std::string& state = "HY000") {
    outcomes.push_back({{message, state, native}});
  }
};

// Sessions made from now on talk to db, until the run is reset.
void use_fake(FakeDatabase& db);

}  // namespace testing_support
