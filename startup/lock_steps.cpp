#include "startup/lock_steps.h"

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
const char* const kLockHook = "qvlock_busy";

// Installs the error hook that tells a held lock from any other failure, for as long as
// it lives.
class BusyHook {
 public:
  explicit BusyHook(bool& busy) : saved_(shared().qvcserh) {
    names::programs().add(kLockHook, [&busy] {
      SharedVars& v = shared();
      if (v.qv_dbe == kRaisedByStatement && v.qv_dbt.find("in use by another run") != std::string::npos) {
        busy = true;
        v.qv_eop = 0;
      }
    });
    shared().qvcserh = kLockHook;
  }
  ~BusyHook() {
    shared().qvcserh = saved_;
    names::programs().remove(kLockHook);
  }
  BusyHook(const BusyHook&) = delete;
  BusyHook& operator=(const BusyHook&) = delete;

 private:
  std::string saved_;
};

}  // namespace

void qvlock() {
  bool busy = false;
  BusyHook hook(busy);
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

void createdb() { run_statement("IF OBJECT_ID(N'SPERCORR', N'U') IS NULL CREATE TABLE [SPERCORR] ([Cod_corred] smallint null )"); }

void register_lock_steps() {
  names::programs().add("qvlock", qvlock);
  names::programs().add("qvdrin", qvdrin);
  names::programs().add("createdb", createdb);
}
