/*
 * Implements the QV_DB calls that declare datastores, set their options, open connections and run
 * immediate statements. A datastore is declared by name and configured, QV_DB_Connect gives it a
 * handle, and QV_DB_OpenConnection turns the settings into a live session. Calls that work on a
 * connection leave their diagnostics on it through fail and succeed, and QV_DB_GetFirstConnError
 * reads them from there. Datastores and connections live in the shared library object, which must
 * be started before datastores can be declared or configured.
 */
#include "platform/qvdata/qvdata.h"

#include <algorithm>

#include "platform/qvdata/driver.h"
#include "platform/qvdata/internal.h"
#include "platform/qvdata/secret.h"
#include "platform/values/text.h"

using qvdata::Connection;
using qvdata::Datastore;
using qvdata::Library;
namespace st = qvdata::status;

using qvdata::detail::fail;
using qvdata::detail::fill;
using qvdata::detail::fill_blanked;
using qvdata::detail::lib;
using qvdata::detail::succeed;

namespace qvdata::detail {

// Overwrites the start of the caller's buffer without changing its size. "abc" into a buffer of 10
// with length 5 replaces 3 characters and leaves the other 7. A negative length counts as 0.
void fill(std::string& buffer, short length, const std::string& value) {
  const std::size_t room = std::min<std::size_t>(length < 0 ? 0 : static_cast<std::size_t>(length), buffer.size());
  const std::size_t n = std::min(room, value.size());
  buffer.replace(0, n, value, 0, n);
}

// Blanks the rest of the room, so no old text remains behind a shorter value: "ab" with length 5
// in a buffer of 10 writes "ab" and three spaces and leaves the last 5 characters.
void fill_blanked(std::string& buffer, short length, const std::string& value) {
  const std::size_t room = std::min<std::size_t>(length < 0 ? 0 : static_cast<std::size_t>(length), buffer.size());
  const std::size_t n = std::min(room, value.size());
  buffer.replace(0, room, value.substr(0, n) + std::string(room - n, ' '));
}

// Guarantees at least one record, so that an error status can always be explained, and rewinds
// next_error to the first.
short fail(Connection& c, Diags diags) {
  if (diags.empty()) diags.push_back({"The call failed and the driver gave no reason.", "HY000", 0});
  c.errors = std::move(diags);
  c.next_error = 0;
  return st::kError;
}

// Stores the message through the other overload but returns the caller's own status instead of
// kError.
short fail(Connection& c, const std::string& message, const std::string& state, short status) {
  fail(c, Diags{{message, state, 0}});
  return status;
}

// Clears old records, so that an earlier failure is not reported after a call that worked.
short succeed(Connection& c) {
  c.errors.clear();
  c.next_error = 0;
  return st::kOk;
}

short refuse(Connection& c, const std::string& message) { return fail(c, message, "HY024", st::kBadArgument); }

// Closes the driver's cursor and drops all that was kept of the old result. A statement without a
// driver is allowed.
void reset_result(Statement& s) {
  if (s.driver) s.driver->close_cursor();
  s.result = s.on_row = s.exhausted = false;
  s.ahead.clear();
  s.pending.clear();
}

}  // namespace qvdata::detail

namespace {

// Runs set on the named datastore: kNotStarted, kNoSuchDatastore or kOk.
template <class F>
short with_datastore(const std::string& name, F&& set) {
  // Tested before the lookup, so that a library not started is told apart from an unknown name.
  if (!lib().started()) return st::kNotStarted;
  Datastore* d = lib().datastore(name);
  if (!d) return st::kNoSuchDatastore;
  set(*d);
  return st::kOk;
}

short dbms_kind(const std::string& product) {
  const std::string p = values::upper(product);
  const auto has = [&](const char* s) { return p.find(s) != std::string::npos; };
  using namespace qvdata::dbms;
  // SQLite stands in for SQL Server: its session speaks this program's SQL Server forms.
  if (has("SQL SERVER") || has("SQLITE")) return kSqlServer;
  if (has("ORACLE")) return kOracle;
  // The AS/400 names must be tested before plain DB2, which "DB2/400" also contains.
  if (has("AS/400") || has("AS400") || has("DB2/400") || has("DB2 FOR I")) return kDb2400;
  if (has("DB2")) return kDb2;
  if (has("INFORMIX")) return kInformix;
  if (has("POSTGRES")) return kPostgreSql;
  if (has("MYSQL") || has("MARIADB")) return kMySql;
  return kOther;
}

// The DBMS behind a driver, by the driver's name or file.
short driver_kind(const std::string& driver) {
  // Tested first because a driver file such as libtdsodbc.so does not name the product behind it.
  if (values::upper(driver).find("TDS") != std::string::npos) return qvdata::dbms::kSqlServer;  // FreeTDS
  return dbms_kind(driver);
}

}  // namespace

short QV_DB_Init(short&) {
  lib().start();
  return st::kOk;
}

short QV_DB_End() {
  lib().end();
  return st::kOk;
}

// Only kind 1 is accepted, and the name must not be blank.
short QV_DB_Declare_Conn(const std::string& datastore, short kind) {
  if (!lib().started()) return st::kNotStarted;
  if (values::blank(datastore) || kind != 1) return st::kBadArgument;
  lib().declare(datastore, kind);
  return st::kOk;
}

// Like the other setters it changes only the stored settings. QV_DB_OpenConnection reads them, so
// a change made while the connection is open has no effect on that session.
short QV_DB_ConnSetDSName(const std::string& datastore, const std::string& dsn) {
  return with_datastore(datastore, [&](Datastore& d) { d.settings.dsn = values::alltrim(dsn); });
}

short QV_DB_ConnSetPrompt(const std::string& datastore, short mode) {
  return with_datastore(datastore, [&](Datastore& d) { d.prompt = mode; });
}

short QV_DB_ConnSetIsolation(const std::string& datastore, short level) {
  return with_datastore(datastore, [&](Datastore& d) { d.isolation = level; });
}

short QV_DB_ConnSetConnData(const std::string& datastore, const std::string& data) {
  return with_datastore(datastore, [&](Datastore& d) { d.settings.conn_data = data; });
}

short QV_DB_ConnSetTrnInt(const std::string& datastore, short mode) {
  return with_datastore(datastore, [&](Datastore& d) { d.transaction_integrity = mode; });
}

// Assigns the handle but does not open the connection. A negative handle means that none was given
// yet; a second call returns the same one.
short QV_DB_Connect(const std::string& datastore, short& hconn) {
  if (!lib().started()) return st::kNotStarted;
  Datastore* d = lib().datastore(datastore);
  if (!d) return st::kNoSuchDatastore;
  if (d->handle < 0) d->handle = lib().add_connection(d->name);
  hconn = d->handle;
  return st::kOk;
}

short QV_DB_OpenConnection(short hconn) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  // Opening an open connection succeeds without logging in again.
  if (c->open) return succeed(*c);
  const Datastore* d = lib().datastore(c->datastore);
  if (!d) return fail(*c, {{"The datastore " + c->datastore + " is not declared.", "HY000", 0}});
  const std::string driver = qvdata::driver_of(d->settings);
  // A setting that cannot be quoted is refused before it gets into the connection string, where it
  // could be read as further keywords.
  if (const auto why = qvdata::unquotable_setting(d->settings, driver)) return fail(*c, {{*why, "HY024", 0}});
  qvdata::ConnectOptions options;
  options.connection_string =
      qvdata::build_connection_string(d->settings, qvdata::session_keywords(d->settings, driver));
  options.driver = driver;
  options.isolation = d->isolation;
  // Transaction integrity 0 means that each statement commits by itself; other modes turn
  // autocommit off.
  options.autocommit = d->transaction_integrity == 0;
  qvdata::Diags diags;
  const bool connected = c->session->connect(options, diags);
  // The string may hold the password, so it is wiped right after the login attempt, whether that
  // worked or not.
  qvdata::scrub(options.connection_string);
  if (!connected) {
    // Drivers may quote the login in their messages, and these records can be read by the caller.
    qvdata::redact(diags, d->settings.password);
    return fail(*c, std::move(diags));
  }
  c->open = true;
  // The connection counts as open only if its start statement works too. If that fails, the
  // session is closed again and the statement's errors are kept.
  if (!values::blank(c->exec_at_connect) && !c->session->execute(c->exec_at_connect, diags)) {
    lib().close_session(hconn);
    return fail(*c, std::move(diags));
  }
  return succeed(*c);
}

// The second argument is ignored; the handle alone picks the connection.
short QV_DB_ExecImm(short hconn, const std::string&, const std::string& sql) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  if (!c->open) return fail(*c, {{"The connection is not open.", "08003", 0}});
  qvdata::Diags diags;
  if (!c->session->execute(sql, diags)) return fail(*c, std::move(diags));
  return succeed(*c);
}

// Does not remove the record, so a repeated call gives the same one. Setting next_error to 1 lets
// further reading go on with the second. Without errors the output arguments stay as they were.
short QV_DB_GetFirstConnError(short hconn, short message_length, std::string& message, short state_length,
                              std::string& state, int& native) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  if (c->errors.empty()) return st::kNoMoreErrors;
  const qvdata::Diag& d = c->errors.front();
  fill_blanked(message, message_length, d.message);
  fill_blanked(state, state_length, d.state);
  native = d.native;
  c->next_error = 1;
  return st::kOk;
}

// Returns 1 when kind was set and 0 when it was not, rather than a status code. A server set on
// the datastore wins; failing that, an open connection is asked and a closed one is judged by its
// driver.
short QV_DB_GetDBMS(short hconn, short& kind) {
  Connection* c = lib().connection(hconn);
  if (!c) return 0;
  const Datastore* d = lib().datastore(c->datastore);
  if (d && d->server != 0) {
    kind = d->server;
    return 1;
  }
  if (!c->open) {
    // Not connected (a refused login, say): the driver that the settings name tells the
    // DBMS; a data source defined nowhere names none, and the DBMS stays unknown.
    const std::string driver = d ? qvdata::driver_of(d->settings) : std::string();
    const short by_driver = driver.empty() ? qvdata::dbms::kOther : driver_kind(driver);
    if (by_driver == qvdata::dbms::kOther) return 0;
    kind = by_driver;
    return 1;
  }
  qvdata::Diags diags;
  const auto name = c->session->dbms_name(diags);
  // An open connection that cannot name its DBMS leaves the driver's errors on the connection.
  if (!name) {
    fail(*c, std::move(diags));
    return 0;
  }
  kind = dbms_kind(*name);
  return 1;
}
