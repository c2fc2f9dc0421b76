#include "startup/lock_steps.h"

#include <functional>

#include "datastore/protocol.h"
#include "platform/names/names.h"
#include "startup/messages.h"
#include "startup/shared.h"

namespace {

// On SQL Server an application lock owned by the session; the data-access library carries
// the same text over to SQLite as a lock on a file beside the database.
const char* const kLockStatement =
    "DECLARE @qv_lock int; EXEC @qv_lock = sp_getapplock @Resource = N'qvreorg', @LockMode = N'Exclusive', "
    "@LockOwner = N'Session', @LockTimeout = 0; IF @qv_lock < 0 RAISERROR(N'The database is in use by another "
    "run.', 16, 1)";
constexpr double kRaisedByStatement = 50000;
const char* const kInUseLine = "La base de datos está en uso por otra ejecución.";

const char* const kCreateSpercorr = "CREATE TABLE [SPERCORR] ([Cod_corred] smallint null ) ";
constexpr double kTableExists = 2714;

// Makes handler the statement protocol's error hook for as long as it lives: the protocol
// calls it after each statement, and it may settle the outcome through qv_eop.
class ErrorHookScope {
 public:
  explicit ErrorHookScope(std::function<void()> handler) : saved_(shared().qvcserh) {
    names::programs().add(kName, std::move(handler));
    shared().qvcserh = kName;
  }
  ~ErrorHookScope() {
    shared().qvcserh = saved_;
    names::programs().remove(kName);
  }
  ErrorHookScope(const ErrorHookScope&) = delete;
  ErrorHookScope& operator=(const ErrorHookScope&) = delete;

 private:
  static constexpr const char* kName = "qv_step_error_hook";
  std::string saved_;
};

}  // namespace

void qvlock() {
  bool busy = false;
  const ErrorHookScope hook([&busy] {
    SharedVars& v = shared();
    if (v.qv_dbe == kRaisedByStatement && v.qv_dbt.find("in use by another run") != std::string::npos) {
      busy = true;
      v.qv_eop = 0;
    }
  });
  LockPause pause(shared().qv_lock_bound);
  for (;;) {
    busy = false;
    run_statement(kLockStatement);
    if (!busy) return;
    if (pause.expired()) break;
    pause.wait();
  }
  qv_msgw(kInUseLine);
  shared().qv_reorg_status = 1;
}

void qvdrin() {}

void createdb() {
  const ErrorHookScope hook([] {
    if (shared().qv_dbe == kTableExists) shared().qv_eop = 0;  // it is there already
  });
  run_statement(kCreateSpercorr);
}

void register_lock_steps() {
  names::programs().add("qvlock", qvlock);
  names::programs().add("qvdrin", qvdrin);
  names::programs().add("createdb", createdb);
}
