/*
 * Installs a factory for sessions that wrap a real ODBC session and answer one chosen statement
 * text with a prepared error. The count and the outcome live in the caller's StatementFailure,
 * which these sessions share by reference.
 */
#include "tests/support/failing_session.h"

#include <memory>

namespace testing_support {
namespace {

// Forwards every call to the ODBC session it holds.
class FailingSession : public qvdata::Session {
 public:
  explicit FailingSession(StatementFailure& failure) : failure_(failure), real_(qvdata::make_odbc_session()) {}

  bool connect(const qvdata::ConnectOptions& options, qvdata::Diags& diags) override {
    return real_->connect(options, diags);
  }

  bool execute(const std::string& sql, qvdata::Diags& diags) override {
    // The count rises before the comparison: with nth 2, the first text is forwarded, the second
    // fails, and the third is forwarded again.
    if (++failure_.executed != failure_.nth) return real_->execute(sql, diags);
    failure_.failed = sql;
    diags.push_back(failure_.error);
    return false;
  }

  std::optional<std::string> dbms_name(qvdata::Diags& diags) override { return real_->dbms_name(diags); }
  // What runs through the driver returned here is not counted.
  std::unique_ptr<qvdata::StatementDriver> new_statement(const qvdata::CursorOptions& cursor,
                                                         qvdata::Diags& diags) override {
    return real_->new_statement(cursor, diags);
  }
  bool end_transaction(bool commit, qvdata::Diags& diags) override { return real_->end_transaction(commit, diags); }
  std::optional<std::string> user_name(qvdata::Diags& diags) override { return real_->user_name(diags); }
  std::optional<qvdata::TimestampValue> server_time(qvdata::Diags& diags) override { return real_->server_time(diags); }

 private:
  StatementFailure& failure_;
  std::unique_ptr<qvdata::Session> real_;
};

}  // namespace

// failure must outlive the factory and its sessions.
void fail_statement(StatementFailure& failure) {
  qvdata::set_session_factory([&failure] { return std::make_unique<FailingSession>(failure); });
}

}  // namespace testing_support
