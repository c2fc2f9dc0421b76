// What the entries of the data-access library share: the library, the caller's buffers,
// and the errors that a call leaves on its connection.
#pragma once

#include <string>

#include "platform/qvdata/library.h"
#include "platform/qvdata/qvdata.h"

namespace qvdata::detail {

inline Library& lib() { return Library::instance(); }

// Writes value into the first length characters of buffer, never past its end.
void fill(std::string& buffer, short length, const std::string& value);
// The same, blanking the rest of those characters: an error read into a buffer that held
// a longer one keeps no tail of it.
void fill_blanked(std::string& buffer, short length, const std::string& value);

// Leaves diags (one generic error when empty) as the connection's errors; kError.
short fail(Connection& c, Diags diags);
// One error of the library's own.
short fail(Connection& c, const std::string& message, const std::string& state, short status = status::kError);
// Clears the connection's errors; kOk.
short succeed(Connection& c);
// kBadArgument, with the message as the connection's error.
short refuse(Connection& c, const std::string& message);

// Runs use on the statement of the handle and its connection: kBadHandle, or use's status.
template <class F>
short with_statement(short hstmt, F&& use) {
  Statement* s = lib().statement(hstmt);
  if (!s) return status::kBadHandle;
  Connection* c = lib().connection(s->connection);
  if (!c) return status::kBadHandle;
  return use(*s, *c);
}

// Closes the statement's result and forgets its rows.
void reset_result(Statement& s);

}  // namespace qvdata::detail
