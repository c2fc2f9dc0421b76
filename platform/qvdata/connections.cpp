// Connections by handle: transactions, closing, the connection's own settings and errors.
#include <cstdio>

#include "platform/qvdata/internal.h"
#include "platform/values/text.h"

using qvdata::Connection;
using qvdata::Diags;
using qvdata::detail::fail;
using qvdata::detail::fill;
using qvdata::detail::fill_blanked;
using qvdata::detail::lib;
using qvdata::detail::succeed;
namespace st = qvdata::status;

namespace {

// Runs use on the connection of the handle, which must be open: kBadHandle, an error, or
// use's status.
template <class F>
short with_open(short hconn, F&& use) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  // The error is left on the connection for QV_DB_GetNextConnError; a handle without a connection
  // has nowhere to keep one, so there the status alone tells.
  if (!c->open) return fail(*c, "The connection is not open.", "08003");
  return use(*c);
}

short end_transaction(short hconn, bool commit) {
  return with_open(hconn, [&](Connection& c) {
    Diags diags;
    return c.session->end_transaction(commit, diags) ? succeed(c) : fail(c, std::move(diags));
  });
}

// Ends the transaction of every open connection; kError when any of them fails.
short end_all(bool commit) {
  // Checked apart, since before the start the loop would find no connection and report success.
  if (!lib().started()) return st::kNotStarted;
  short status = st::kOk;
  for (short h = 0; h < lib().connection_slots(); ++h) {
    const Connection* c = lib().connection(h);
    // A failure does not stop the loop, so after kError some connections may have ended their
    // transactions and others not. Connections that are not open are passed over, as with_open
    // would turn them into errors.
    if (c && c->open && end_transaction(h, commit) != st::kOk) status = st::kError;
  }
  return status;
}

// Steps through the errors with the index c.next_error and removes none. It must not end in
// succeed, which would clear those still unread. With two errors stored and the index at 0, two
// calls return them in order and the third gives kNoMoreErrors.
short next_error(Connection& c, short message_length, std::string& message, short state_length, std::string& state,
                 int& native) {
  if (c.next_error >= c.errors.size()) return st::kNoMoreErrors;
  const qvdata::Diag& d = c.errors[c.next_error++];
  fill_blanked(message, message_length, d.message);
  fill_blanked(state, state_length, d.state);
  native = d.native;
  return st::kOk;
}

}  // namespace

short QV_DB_Commit() { return end_all(true); }

short QV_DB_Rollback() { return end_all(false); }

short QV_DB_ConnCommit(short hconn) { return end_transaction(hconn, true); }

short QV_DB_ConnRollback(short hconn) { return end_transaction(hconn, false); }

short QV_DB_CloseConnection(short hconn) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  // Only the session inside the connection is replaced, so c stays valid for the call to succeed.
  lib().close_session(hconn);
  return succeed(*c);
}

short QV_DB_Disconnect(short hconn) {
  // remove_connection ignores an unknown handle silently, so the check has to come first.
  // Afterwards the connection is gone and cannot take a status, hence the plain kOk.
  if (!lib().connection(hconn)) return st::kBadHandle;
  lib().remove_connection(hconn);
  return st::kOk;
}

short QV_DB_ConnSetFastForward(short hconn) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  c->fast_forward = true;
  return succeed(*c);
}

short QV_DB_ConnGetUser(short hconn, std::string& buffer, short length) {
  return with_open(hconn, [&](Connection& c) {
    Diags diags;
    const auto user = c.session->user_name(diags);
    if (!user) return fail(c, std::move(diags));
    fill(buffer, length, *user);
    return succeed(c);
  });
}

short QV_DB_GetSvrDateTime(short hconn, std::string& buffer) {
  return with_open(hconn, [&](Connection& c) {
    Diags diags;
    const auto now = c.session->server_time(diags);
    if (!now) return fail(c, std::move(diags));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now->date.year, now->date.month, now->date.day,
                  now->hour, now->minute, now->second);
    // With no length argument, the buffer's present size is the limit: 10 characters take just the
    // date, and an empty buffer receives nothing. The cap keeps the cast in range, as a size of
    // 40000 would otherwise become a negative short.
    fill(buffer, static_cast<short>(std::min<std::size_t>(buffer.size(), 0x7fff)), text);
    return succeed(c);
  });
}

short QV_DB_ExecAtConnect(short hconn, const std::string& sql) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  // Stored before anything runs, so the text is kept for later openings even when running it now
  // fails. Blank text replaces the stored statement and runs nothing.
  c->exec_at_connect = sql;
  if (!c->open || values::blank(sql)) return succeed(*c);
  Diags diags;
  return c->session->execute(sql, diags) ? succeed(*c) : fail(*c, std::move(diags));
}

short QV_DB_GetNextConnError(short hconn, short message_length, std::string& message, short state_length,
                             std::string& state, int& native) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  return next_error(*c, message_length, message, state_length, state, native);
}
