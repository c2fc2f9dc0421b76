// The statement return-code protocol: every statement's library status goes to
// Qv_odbc_mrc, which reads the DBMS error, maps it, and through qv_eop tells the caller's
// loop to go on or to repeat the statement, shows the error and goes on, or aborts the run.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/names/names.h"

struct MrcArgs {
  std::optional<short> connid;  // omitted: hconn_default
  std::string mask;             // tokens "UDK", "ULCK", "FNF", "DAE"
  std::string module;           // the calling routine; not used
  int dbms = 3;                 // not used: the DBMS is asked of the library
  int lockaction = 1;           // 0 goes on after a lock; anything else repeats
  // Set by the statement loop once a locked statement has been repeated for the lock
  // bound: the lock is then handled as an error that the map does not list.
  bool lock_bound_reached = false;
};

// Maps the status of the library call just made; returns the internal code and leaves the
// action in qv_eop. Ends the program on an abort.
int Qv_odbc_mrc(int status, const MrcArgs& args = {});

// Error handlers of objects, by object name: a hook text qvcserh that holds
// "ErrorHandler" calls the handler of the object named before its first ".", when one is
// registered; any other hook text names a program, which is run.
names::Registry<void()>& error_handlers();

// Reads the connection's first error into text: message, " SQLState:", state.
void QVSQLRETD(short connid, std::string& text);
std::string qv_bld_errstr(const std::string& message, const std::string& state);

// Told when the run begins to wait for a lock that another program holds (its first pause)
// and when that wait ends, whatever the outcome: a sign of life outside the log.
class LockWaitWatcher {
 public:
  virtual ~LockWaitWatcher() = default;
  virtual void lock_wait(bool waiting) = 0;
};
// Installs the watcher (not owned); nullptr removes it.
void set_lock_wait_watcher(LockWaitWatcher* watcher);

// The pause between repeats of a locked statement: it grows from 50 ms to 1 s, and the
// lock counts as outlasting the bound once the repeats have gone on for bound seconds. One
// pause is one wait for the watcher: from its first wait until it is destroyed.
class LockPause {
 public:
  explicit LockPause(double bound_seconds);
  ~LockPause();
  LockPause(const LockPause&) = delete;
  LockPause& operator=(const LockPause&) = delete;
  bool expired() const;  // true iff the first wait began at least the bound ago
  // Waits the next pause, repainting meanwhile but taking no user input: the windows'
  // events wait until the statement returns.
  void wait();

 private:
  std::chrono::duration<double> bound_;
  std::optional<std::chrono::steady_clock::time_point> since_;
  std::chrono::milliseconds pause_{50};
};

// The statement loop: sets qv_eop to 1 and, while it is not 0, makes the call and hands its
// status to Qv_odbc_mrc with the mask, storing the code in qv_err. A locked call is
// repeated after a pause that grows from 50 ms to 1 s, for at most qv_lock_bound seconds.
void statement_loop(const std::function<short()>& call, const std::string& mask = "");

// The statement loop over QV_DB_ExecImm of cmdbuf on hconn_default: the one way every
// step runs a statement.
void run_statement(const std::string& cmdbuf, const std::string& mask = "");
