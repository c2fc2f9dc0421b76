/*
 * Answers the data-access library from a test's FakeDatabase, which the sessions made after
 * use_fake() share: it scripts their outcomes and collects their statements.
 */
#include "tests/support/fake_session.h"

#include <memory>

namespace testing_support {
namespace {

class FakeSession : public qvdata::Session {
 public:
  explicit FakeSession(FakeDatabase& db) : db_(db) {}

  bool connect(const qvdata::ConnectOptions&, qvdata::Diags& diags) override {
    if (db_.connect_ok) return open_ = true;
    diags = db_.connect_errors;
    return false;
  }

  bool execute(const std::string& sql, qvdata::Diags& diags) override {
    db_.executed.push_back(sql);
    if (db_.outcomes.empty()) return true;
    diags = db_.outcomes.front();
    db_.outcomes.pop_front();
    return diags.empty();
  }

  std::optional<std::string> dbms_name(qvdata::Diags& diags) override {
    if (!db_.dbms) diags.push_back({"The DBMS could not be identified.", "HY000", 0});
    return db_.dbms;
  }

 private:
  FakeDatabase& db_;
  bool open_ = false;
};

}  // namespace

void use_fake(FakeDatabase& db) {
  // The factory keeps a reference to db, so db must live until the factory is replaced and its
  // sessions are gone.
  qvdata::set_session_factory([&db] { return std::make_unique<FakeSession>(db); });
}

}  // namespace testing_support
