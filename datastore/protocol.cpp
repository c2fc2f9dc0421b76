/*
 * Runs a library call and decides from its status whether to go on, repeat or abort.
 * statement_loop makes the call and hands the status to Qv_odbc_mrc, which fetches the native
 * error, picks the map for the DBMS, runs the error hook and then acts. The decision travels back
 * in the shared qv_eop: kRepeat makes the loop pause and call again, kGoOn ends it. An abort
 * leaves through qv_csabn and never returns to the loop.
 */
#include "datastore/protocol.h"

#include <chrono>
#include <cstdio>

#include "datastore/connection.h"
#include "datastore/error_maps.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/window_system.h"
#include "platform/names/names.h"
#include "platform/qvdata/qvdata.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "startup/ground/shared.h"

namespace {

constexpr short kBufferLength = 200;
// Stands for an error that has a text but no number. It must stay out of every map's rows, so that
// such an error ends as kOther and aborts.
constexpr long kNoNumber = -10000;

// Not owned; while it is null, lock waits go unreported.
LockWaitWatcher* g_lock_wait_watcher = nullptr;

std::string str10(double n) { return values::number_to_text(n, 10, 0); }

// The native number right-aligned in five characters; a longer one is shown in full.
std::string str5(double n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5ld", static_cast<long>(n));
  return buf;
}

std::string error_text(const std::string& dbt) {
  return "Error:" + str5(shared().qv_dbe) + ". The text for the message is: \"" + dbt + "\"";
}

void run_error_hook() {
  const std::string& hook = shared().qvcserh;
  if (values::blank(hook)) return;
  // The part before the first dot names the handler object: "Ventas.ErrorHandler" runs "Ventas".
  // If that object isn't registered nothing runs, and the hook is not tried as a program.
  if (hook.find("ErrorHandler") != std::string::npos) {
    const std::string object = values::alltrim(hook.substr(0, hook.find('.')));
    if (error_handlers().contains(object)) error_handlers().run(object);
    return;
  }
  names::programs().run(values::alltrim(hook));
}

}  // namespace

names::Registry<void()>& error_handlers() {
  static names::Registry<void()> registry;
  return registry;
}

std::string qv_bld_errstr(const std::string& message, const std::string& state) {
  return message + " SQLState:" + state;
}

void QVSQLRETD(short connid, std::string& text) {
  std::string message(kBufferLength, ' ');
  std::string state(kBufferLength, ' ');
  int native = 0;
  QV_DB_GetFirstConnError(connid, kBufferLength, message, kBufferLength, state, native);
  text = qv_bld_errstr(message, state);
}

int Qv_odbc_mrc(int status, const MrcArgs& args) {
  SharedVars& v = shared();
  int code = qvcode::kSuccess;
  int eop = qveop::kDecide;
  // The shared error variables are reset before anything can fail, so the hook and the callers
  // never see the previous statement's error.
  v.qv_eop = eop;
  v.qv_dbe = 0;
  v.qv_dbt.clear();
  short kind = -1;
  int native = status;
  std::string message(kBufferLength, ' ');
  std::string state(kBufferLength, ' ');

  const short connid = args.connid.value_or(v.hconn_default);
  // qv_csabn does not return, so the code below can count on a handle of 0 or more.
  if (connid < 0) qv_csabn("Invalid connection handle. (" + str10(connid) + ")");

  if (status == 0) {
    eop = qveop::kGoOn;
    v.qv_dbe = 0;
  } else {
    QV_DB_GetFirstConnError(connid, kBufferLength, message, kBufferLength, state, native);
    if (native == 0 && values::blank(message) && values::blank(state)) {
      qv_csabn("An error has ocurred. There is no information to display.(" + values::alltrim(message) +
               values::alltrim(state) + str10(native) + str10(status) + ")");
    } else if (native == 0) {
      // Left at 0, the number would be mapped to success and the error lost.
      native = kNoNumber;
      v.qv_dbe = kNoNumber;
      v.qv_dbt = message + " SQLState:" + state;
    } else {
      v.qv_dbe = native;
      v.qv_dbt = message;
    }

    // Unlike the other library calls here, this one signals failure with 0.
    if (QV_DB_GetDBMS(connid, kind) == 0) {
      QV_DB_GetFirstConnError(connid, kBufferLength, message, kBufferLength, state, native);
      qv_csabn("Could not get DBMS information.(" + values::alltrim(message) + values::alltrim(state) + str10(native) +
               str10(status) + ")");
    }
    // Recognises MySQL by its text when the DBMS kind doesn't say so. It matters only in the
    // default branch; a kind with its own case keeps its own map.
    const bool mysql_text = values::upper(message).find("MYSQL") != std::string::npos;
    switch (kind) {
      case qvdata::dbms::kSqlServer: QV_SQLServer_error_map(native, args.mask, code, eop); break;
      case qvdata::dbms::kOracle: QV_Oracle_error_map(native, args.mask, code, eop); break;
      case qvdata::dbms::kInformix: QV_Informix_error_map(native, args.mask, code, eop); break;
      case qvdata::dbms::kDb2: QV_DB2_error_map(native, args.mask, code, eop); break;
      case qvdata::dbms::kDb2400: QV_DB2400_error_map(native, args.mask, code, eop); break;
      case qvdata::dbms::kPostgreSql: QV_PostgreSQL_error_map(native, args.mask, v.qv_dbt, code, eop); break;
      default:
        if (kind == qvdata::dbms::kMySql || mysql_text) {
          QV_MySQL_error_map(native, args.mask, v.qv_dbt, code, eop);
        } else {
          // For an unrecognised DBMS no map applies: a few phrases, matched with their exact case,
          // or a missing number abort, and anything else goes on with the code still at kSuccess.
          const bool fatal = message.find("Login failed") != std::string::npos ||
                             message.find("logon denied") != std::string::npos ||
                             message.find("link failure") != std::string::npos ||
                             message.find("incorrect") != std::string::npos || native == kNoNumber;
          eop = fatal ? qveop::kAbort : qveop::kGoOn;
          v.qv_dbe = native;
        }
    }
  }
  // Published before the hook runs, so the hook can read the decision and change it; from here on
  // only the shared value counts, not the local one.
  v.qv_eop = eop;

  run_error_hook();

  if (v.qv_eop == qveop::kAbort) qv_csabn(error_text(values::rtrim(v.qv_dbt)));
  if (v.qv_eop == qveop::kDecide) {
    // Going on is the default; only a lock that is to be retried changes it below.
    v.qv_eop = qveop::kGoOn;
    if (code == qvcode::kDuplicateKey || code == qvcode::kNoRow) {
      // goes on silently
    } else if (code == qvcode::kLocked) {
      // With a lock action set, a lock is retried until the bound is reached and then aborts.
      // Without one, the caller goes on and gets code 103.
      if (args.lockaction != 0 && args.lock_bound_reached) qv_csabn(error_text(values::rtrim(v.qv_dbt)));
      if (args.lockaction != 0) v.qv_eop = qveop::kRepeat;
    } else {
      if (values::blank(v.qv_dbt)) QVSQLRETD(connid, v.qv_dbt);
      desktop::dialogs().message_box(error_text(v.qv_dbt), desktop::active_window_title(), desktop::box::kOkCancel);
    }
  }
  return code;
}

// The watcher must outlive its registration; pass null before destroying it.
void set_lock_wait_watcher(LockWaitWatcher* watcher) { g_lock_wait_watcher = watcher; }

LockPause::LockPause(double bound_seconds) : bound_(bound_seconds) {}

// Reports the end of the wait only if one began, so a statement that met no lock sends no notice.
LockPause::~LockPause() {
  if (since_ && g_lock_wait_watcher) g_lock_wait_watcher->lock_wait(false);
}

// The time runs from the first pause, not from the first call, so a slow statement doesn't use up
// the bound. Before any pause the answer is false.
bool LockPause::expired() const { return since_ && std::chrono::steady_clock::now() - *since_ >= bound_; }

void LockPause::wait() {
  if (!since_) {
    since_ = std::chrono::steady_clock::now();
    if (g_lock_wait_watcher) g_lock_wait_watcher->lock_wait(true);
  }
  desktop::wait_drawing(pause_);
  // Each pause is half as long again as the last, up to one second: 400 ms, 600, 900, then 1000.
  pause_ = std::min(pause_ * 3 / 2, std::chrono::milliseconds(1000));
}

void statement_loop(const std::function<short()>& call, const std::string& mask) {
  SharedVars& v = shared();
  LockPause pause(v.qv_lock_bound);
  // Forces the first pass, whatever value the previous statement left behind.
  v.qv_eop = qveop::kRepeat;
  while (v.qv_eop != qveop::kGoOn) {
    const short status = call();
    // The bound is checked after the call, so an attempt that succeeds late still counts; only a
    // further lock aborts.
    v.qv_err = Qv_odbc_mrc(status, {.mask = mask, .dbms = 3, .lock_bound_reached = pause.expired()});
    if (v.qv_eop == qveop::kRepeat) pause.wait();
  }
}

void run_statement(const std::string& cmdbuf, const std::string& mask) {
  // The handle is read again on each attempt rather than captured once.
  statement_loop([&] { return QV_DB_ExecImm(shared().hconn_default, "", cmdbuf); }, mask);
}
