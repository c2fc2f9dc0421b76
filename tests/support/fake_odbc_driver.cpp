// An ODBC driver for tests, loaded by the real driver manager, that answers as SQL Server
// would for what the tests need of it: the DBMS's name, the statement texts it is sent
// (written one a line to a file), results of rows, and errors that only a later result of
// a batch reports. Its data source in odbc.ini says what it does:
//
//   [ulksql]
//   Driver = /path/to/libqv_fake_odbc_driver.so
//   Log = /path/to/sent.txt          "(connect)" for each connection, then every statement
//                                    text executed, one a line
//   LaterError = sp_getapplock       a batch that holds this text succeeds in its first
//   LaterNative = 50000              result and fails in its second, with this native
//   LaterMessage = In use.           number and message
//   Rows = sys.foreign_keys          a query that holds this text gives the rows Row1,
//   Row1 = FK_A|A|sales|B            Row2, ...: texts separated by "|"
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Diag {
  std::string state, message;
  int native = 0;
};

// The base of every handle given out; an environment is a plain Handle. The diagnostic functions
// cast any handle straight to this type, so it must stay at the start of the derived ones.
struct Handle {
  SQLSMALLINT type;
  std::vector<Diag> diags;
};

// SQLDriverConnect fills the settings once. Statements look them up here on each run, so a
// connection has to outlive its statements.
struct Connection : Handle {
  std::string log, later_error, later_message, rows_for;
  int later_native = 0;
  std::vector<std::vector<std::string>> rows;
};

// run loads the rows, SQLFetch steps through them and SQLGetData hands out the cells of the
// current one.
struct Statement : Handle {
  Connection* connection = nullptr;
  std::string text;
  bool later_error = false;  // the next result fails
  std::vector<std::vector<std::string>> rows;
  std::size_t columns = 0;
  std::size_t next_row = 0;       // one past the current row
  std::vector<std::size_t> read;  // of the current row, the bytes of each column given
};

// The value is cut at 1023 bytes, which leaves room for the terminator.
std::string setting(const std::string& dsn, const char* key) {
  char buffer[1024] = {};
  SQLGetPrivateProfileString(dsn.c_str(), key, "", buffer, sizeof buffer, "odbc.ini");
  return buffer;
}

// Empty parts are kept: "A||B" gives three parts, and a text without a bar gives one.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t bar; (bar = text.find('|', at)) != std::string::npos; at = bar + 1)
    parts.push_back(text.substr(at, bar - at));
  parts.push_back(text.substr(at));
  return parts;
}

// Unless length is SQL_NTS, exactly that many bytes are taken, as the text need not be terminated
// then.
std::string text_of(SQLCHAR* text, SQLINTEGER length) {
  const char* p = reinterpret_cast<const char*>(text);
  return length == SQL_NTS ? std::string(p) : std::string(p, static_cast<std::size_t>(length));
}

// Copies value into the buffer as ODBC does: cut to fit with its terminator, the whole
// length told.
template <class Length>
SQLRETURN give(const std::string& value, SQLPOINTER buffer, SQLLEN room, Length* length) {
  // The length is the one before cutting: "Microsoft SQL Server" (20 bytes) with room for 10
  // writes 9 bytes and the terminator, tells 20 and returns SQL_SUCCESS_WITH_INFO. Without a
  // buffer only the length is told.
  if (length) *length = static_cast<Length>(value.size());
  if (buffer && room > 0) {
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(room - 1));
    std::memcpy(buffer, value.data(), n);
    static_cast<char*>(buffer)[n] = '\0';
    if (n < value.size()) return SQL_SUCCESS_WITH_INFO;
  }
  return SQL_SUCCESS;
}

// Direct and prepared execution both end here. Whatever the previous execution left is reset
// first, and the first result always succeeds; a matching LaterError only arms the failure that
// SQLMoreResults reports.
SQLRETURN run(Statement& s, const std::string& text) {
  s.diags.clear();
  s.text = text;
  Connection& c = *s.connection;
  // The stream is a temporary that closes with this statement, so the line is in the file by the
  // time the call returns.
  if (!c.log.empty()) std::ofstream(c.log, std::ios::app) << text << "\n";
  s.later_error = !c.later_error.empty() && text.find(c.later_error) != std::string::npos;
  s.rows.clear();
  s.columns = 0;
  s.next_row = 0;
  if (!c.rows_for.empty() && text.find(c.rows_for) != std::string::npos) {
    s.rows = c.rows;
    // The first row sets the column count for the whole result, so the other rows need as many
    // parts.
    s.columns = s.rows.empty() ? 0 : s.rows.front().size();
  }
  return SQL_SUCCESS;
}

}  // namespace

extern "C" {

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
  if (type == SQL_HANDLE_ENV) {
    *output = new Handle{type, {}};
  } else if (type == SQL_HANDLE_DBC) {
    auto* c = new Connection;
    c->type = type;
    *output = c;
  } else if (type == SQL_HANDLE_STMT) {
    auto* s = new Statement;
    s->type = type;
    // For a statement, input is its connection; run and SQLMoreResults reach the settings through
    // it.
    s->connection = static_cast<Connection*>(input);
    *output = s;
  } else {
    return SQL_ERROR;
  }
  return SQL_SUCCESS;
}

// Handle has no virtual destructor, so the type has to choose the class to delete.
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
  if (type == SQL_HANDLE_DBC)
    delete static_cast<Connection*>(handle);
  else if (type == SQL_HANDLE_STMT)
    delete static_cast<Statement*>(handle);
  else
    delete static_cast<Handle*>(handle);
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC hdbc, SQLHWND, SQLCHAR* in, SQLSMALLINT in_length, SQLCHAR* out,
                                   SQLSMALLINT out_room, SQLSMALLINT* out_length, SQLUSMALLINT) {
  auto& c = *static_cast<Connection*>(hdbc);
  const std::string text = text_of(in, in_length);
  std::string dsn;
  // The name runs to the next semicolon or to the end: in "DSN=ulksql;UID=x" the semicolon is at
  // 10, and 10 - 0 - 4 gives the 6 characters of "ulksql".
  if (const std::size_t at = text.find("DSN="); at != std::string::npos)
    dsn =
        text.substr(at + 4, text.find(';', at) == std::string::npos ? std::string::npos : text.find(';', at) - at - 4);
  c.log = setting(dsn, "Log");
  c.later_error = setting(dsn, "LaterError");
  c.later_native = std::atoi(setting(dsn, "LaterNative").c_str());
  c.later_message = setting(dsn, "LaterMessage");
  c.rows_for = setting(dsn, "Rows");
  // Rows are numbered without gaps: if Row2 is empty, Row3 is never read.
  for (int i = 1;; ++i) {
    const std::string row = setting(dsn, ("Row" + std::to_string(i)).c_str());
    if (row.empty()) break;
    c.rows.push_back(split(row));
  }
  if (!c.log.empty()) std::ofstream(c.log, std::ios::app) << "(connect)\n";
  give(text, out, out_room, out_length);
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT item, SQLPOINTER value, SQLSMALLINT room, SQLSMALLINT* length) {
  switch (item) {
    case SQL_DBMS_NAME: return give("Microsoft SQL Server", value, room, length);
    case SQL_DBMS_VER: return give("16.00.1000", value, room, length);
    case SQL_DRIVER_ODBC_VER: return give("03.00", value, room, length);
    case SQL_USER_NAME: return give("dbo", value, room, length);
    default:
      // Any other item is answered with a 32-bit zero, provided the buffer can hold it.
      if (value && room >= static_cast<SQLSMALLINT>(sizeof(SQLUINTEGER))) std::memset(value, 0, sizeof(SQLUINTEGER));
      if (length) *length = sizeof(SQLUINTEGER);
      return SQL_SUCCESS;
  }
}

SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
// Commits and rollbacks leave no line in the log, which holds connections and executed texts only.
SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT hstmt, SQLCHAR* text, SQLINTEGER length) {
  return run(*static_cast<Statement*>(hstmt), text_of(text, length));
}

// Preparing only stores the text; it is logged and matched when SQLExecute runs it, once for each
// execution.
SQLRETURN SQL_API SQLPrepare(SQLHSTMT hstmt, SQLCHAR* text, SQLINTEGER length) {
  auto& s = *static_cast<Statement*>(hstmt);
  s.text = text_of(text, length);
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT hstmt) {
  auto& s = *static_cast<Statement*>(hstmt);
  // run receives a reference to s.text itself, so its assignment is a self-assignment, which
  // std::string allows. Clearing s.text there first would lose the statement.
  return run(s, s.text);
}

// Moves past the current result, dropping its rows. With LaterNative 50000, the first call after a
// matching batch returns SQL_ERROR with state 42000 and native number 50000; the flag is then
// down, so the next call returns SQL_NO_DATA.
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT hstmt) {
  auto& s = *static_cast<Statement*>(hstmt);
  s.rows.clear();
  s.columns = 0;
  if (!s.later_error) return SQL_NO_DATA;
  s.later_error = false;
  const Connection& c = *s.connection;
  s.diags = {{"42000", "[FakeDriver][SQL Server]" + c.later_message, c.later_native}};
  return SQL_ERROR;
}

// A count of 0 tells the caller that the statement has no result set, as for a text that does not
// match Rows.
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT hstmt, SQLSMALLINT* count) {
  *count = static_cast<SQLSMALLINT>(static_cast<Statement*>(hstmt)->columns);
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN* count) {
  *count = 0;
  return SQL_SUCCESS;
}

// The column number is ignored: every column is described alike, as a nullable text.
SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT, SQLUSMALLINT, SQLCHAR* name, SQLSMALLINT room, SQLSMALLINT* length,
                                 SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits, SQLSMALLINT* nullable) {
  give("c", name, room, length);
  if (type) *type = SQL_VARCHAR;
  if (size) *size = 128;
  if (digits) *digits = 0;
  if (nullable) *nullable = SQL_NULLABLE;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT hstmt) {
  auto& s = *static_cast<Statement*>(hstmt);
  // At the end next_row stays put, so further fetches keep returning SQL_NO_DATA.
  if (s.next_row >= s.rows.size()) return SQL_NO_DATA;
  ++s.next_row;
  // Each new row is read from the start of its cells.
  s.read.assign(s.columns, 0);
  return SQL_SUCCESS;
}

// Only SQL_FETCH_FIRST rewinds; every other orientation acts as a plain step forward.
SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT hstmt, SQLSMALLINT orientation, SQLLEN) {
  auto& s = *static_cast<Statement*>(hstmt);
  if (orientation == SQL_FETCH_FIRST) s.next_row = 0;
  return SQLFetch(hstmt);
}

// Gives a cell as text whatever type is asked for, in pieces if the buffer is small. A cell of 10
// bytes with room 5 comes as 4, 4 and 2 bytes, with the indicator telling the 10, 6 and 2 still
// left before each piece; a fourth call returns SQL_NO_DATA.
SQLRETURN SQL_API SQLGetData(SQLHSTMT hstmt, SQLUSMALLINT column, SQLSMALLINT, SQLPOINTER value, SQLLEN room,
                             SQLLEN* indicator) {
  auto& s = *static_cast<Statement*>(hstmt);
  if (s.next_row == 0 || column < 1 || column > s.columns) return SQL_ERROR;
  const std::string& cell = s.rows[s.next_row - 1][column - 1];
  std::size_t& read = s.read[column - 1];
  // The test for read > 0 lets the first call on an empty cell succeed; the mark of 1 set below
  // makes the second one end.
  if (read > 0 && read >= cell.size()) return SQL_NO_DATA;
  const SQLRETURN rc = give(cell.substr(read), value, room, indicator);
  read += room > 0 ? std::min(cell.size() - read, static_cast<std::size_t>(room - 1)) : 0;
  if (read == 0) read = 1;  // an empty text has been given
  return rc;
}

// Closing drops the rows but keeps the text, so a prepared statement can be executed again.
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT hstmt, SQLUSMALLINT option) {
  if (option == SQL_CLOSE) static_cast<Statement*>(hstmt)->rows.clear();
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT hstmt) { return SQLFreeStmt(hstmt, SQL_CLOSE); }

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native,
                                SQLCHAR* message, SQLSMALLINT room, SQLSMALLINT* length) {
  // Only SQLMoreResults stores a diagnostic, on a statement; other handles have none to report.
  const auto& diags = static_cast<Handle*>(handle)->diags;
  if (record < 1 || static_cast<std::size_t>(record) > diags.size()) return SQL_NO_DATA;
  const Diag& d = diags[static_cast<std::size_t>(record) - 1];
  // A state is five characters, and the sixth byte takes the terminator.
  if (state) give(d.state, state, 6, static_cast<SQLSMALLINT*>(nullptr));
  if (native) *native = d.native;
  return give(d.message, message, room, length);
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                  SQLPOINTER value, SQLSMALLINT room, SQLSMALLINT* length) {
  const auto& diags = static_cast<Handle*>(handle)->diags;
  // Record 0 is the header, of which only the number of records is answered; the records
  // themselves count from 1.
  if (record == 0) {
    if (field != SQL_DIAG_NUMBER) return SQL_NO_DATA;
    *static_cast<SQLINTEGER*>(value) = static_cast<SQLINTEGER>(diags.size());
    return SQL_SUCCESS;
  }
  if (static_cast<std::size_t>(record) > diags.size()) return SQL_NO_DATA;
  const Diag& d = diags[static_cast<std::size_t>(record) - 1];
  switch (field) {
    case SQL_DIAG_SQLSTATE: return give(d.state, value, room, length);
    case SQL_DIAG_MESSAGE_TEXT: return give(d.message, value, room, length);
    case SQL_DIAG_NATIVE: *static_cast<SQLINTEGER*>(value) = d.native; return SQL_SUCCESS;
    default: return SQL_NO_DATA;
  }
}

}  // extern "C"
