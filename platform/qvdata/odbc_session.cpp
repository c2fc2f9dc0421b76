#include "platform/qvdata/odbc_session.h"

#include "platform/qvdata/driver.h"
#include "platform/qvdata/odbc_statement.h"
#include "platform/qvdata/secret.h"
#include "platform/qvdata/sqlite_dialect.h"
#include "platform/values/text.h"

namespace qvdata {
namespace {

// How long a statement waits for a lock before the DBMS reports it (SQL Server: error
// 1222; SQLite's driver waits 100 s, SQL Server without end): the statement protocol then
// repeats the statement with pauses of its own, for the lock bound. For SQLite the
// connection string says so (driver.h); these serve where it could not.
constexpr const char* kSqlServerLockTimeout = "SET LOCK_TIMEOUT 100";
constexpr const char* kSqliteBusyTimeout = "PRAGMA busy_timeout = 100";

// The environment handle shared by every ODBC session of the process.
SQLHENV environment() {
  static SQLHENV env = [] {
    SQLHENV h = SQL_NULL_HENV;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h);
    SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return h;
  }();
  return env;
}

Diag not_open() { return {"The connection is not open.", "08003", 0}; }

// The query of the server's clock, by the DBMS's product name.
std::string clock_query(const std::string& product) {
  const std::string p = values::upper(product);
  if (p == "SQLITE") return "SELECT datetime('now', 'localtime')";
  if (p.find("SQL SERVER") != std::string::npos) return "SELECT GETDATE()";
  if (p.find("ORACLE") != std::string::npos) return "SELECT SYSDATE FROM DUAL";
  if (p.find("DB2") != std::string::npos) return "SELECT CURRENT TIMESTAMP FROM SYSIBM.SYSDUMMY1";
  if (p.find("INFORMIX") != std::string::npos) return "SELECT FIRST 1 CURRENT FROM systables";
  return "SELECT CURRENT_TIMESTAMP";
}

}  // namespace

void collect(SQLSMALLINT type, SQLHANDLE handle, Diags& diags) {
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(rc)) break;
    diags.push_back({reinterpret_cast<char*>(message), reinterpret_cast<char*>(state), static_cast<int>(native)});
  }
}

OdbcSession::~OdbcSession() {
  if (dbc_ == SQL_NULL_HDBC) return;
  if (connected_) {
    // Work that was never committed is undone, so that the driver lets the session go.
    if (!autocommit_) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLDisconnect(dbc_);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
}

bool OdbcSession::connect(const ConnectOptions& options, Diags& diags) {
  if (dbc_ == SQL_NULL_HDBC && !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc_))) {
    diags.push_back({"The ODBC driver manager could not make a connection.", "HY001", 0});
    return false;
  }
  if (!login(options.connection_string, diags)) return false;
  Diags ignored;
  const std::string product = dbms_name(ignored).value_or("");
  sqlite_ = product == "SQLite";
  // One connect: a second one would wait for a held database as long as the first.
  if (sqlite_ && !sqlite_driver(options.driver)) run(kSqliteBusyTimeout, ignored);
  if (values::upper(product).find("SQL SERVER") != std::string::npos && !run(kSqlServerLockTimeout, diags))
    return false;
  if (options.isolation != 0)  // a level the driver does not offer leaves its default
    SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(options.isolation)), 0);
  autocommit_ = options.autocommit;
  SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                    reinterpret_cast<SQLPOINTER>(options.autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
  return true;
}

bool OdbcSession::login(std::string text, Diags& diags) {
  const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                                        nullptr, SQL_DRIVER_NOPROMPT);
  scrub(text);  // it may hold the password
  if (!SQL_SUCCEEDED(rc)) {
    collect(SQL_HANDLE_DBC, dbc_, diags);
    return false;
  }
  connected_ = true;
  return true;
}

bool OdbcSession::execute(const std::string& sql, Diags& diags) {
  if (!sqlite_) return run(sql, diags);
  if (const auto resource = sqlite::lock_resource(sql)) return take_lock(*resource, diags);
  const std::vector<std::string> statements = sqlite::translate(sql);
  bool ok = true;
  if (statements.size() == 1) {
    ok = run(statements.front(), diags);
  } else {
    Diags ignored;
    run("SAVEPOINT qv_unit", ignored);
    for (const std::string& statement : statements)
      if (!(ok = run(statement, diags))) break;
    if (!ok) run("ROLLBACK TO qv_unit", ignored);
    run("RELEASE qv_unit", ignored);
  }
  for (Diag& d : diags) d.native = sqlite::native_error(sql, d.message, d.native);
  return ok;
}

std::optional<std::string> OdbcSession::dbms_name(Diags& diags) { return info_text(SQL_DBMS_NAME, diags); }

std::optional<std::string> OdbcSession::info_text(SQLUSMALLINT item, Diags& diags) {
  if (!connected_) {
    diags.push_back(not_open());
    return std::nullopt;
  }
  SQLCHAR text[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(dbc_, item, text, sizeof text, &length))) {
    collect(SQL_HANDLE_DBC, dbc_, diags);
    return std::nullopt;
  }
  return std::string(reinterpret_cast<char*>(text));
}

std::unique_ptr<StatementDriver> OdbcSession::new_statement(const CursorOptions& cursor, Diags& diags) {
  if (!connected_) {
    diags.push_back(not_open());
    return nullptr;
  }
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
    collect(SQL_HANDLE_DBC, dbc_, diags);
    if (diags.empty()) diags.push_back({"The driver could not make a statement.", "HY001", 0});
    return nullptr;
  }
  auto statement = std::make_unique<OdbcStatement>(*this, stmt);
  const auto set = [&](SQLINTEGER attribute, SQLULEN value) {
    return SQL_SUCCEEDED(SQLSetStmtAttr(stmt, attribute, reinterpret_cast<SQLPOINTER>(value), 0));
  };
  bool ok = true;
  // Forward-only too is asked for, since some drivers (SQLite's) default to another type.
  ok = set(SQL_ATTR_CURSOR_TYPE, static_cast<SQLULEN>(cursor.type));
  if (ok && cursor.updatable) ok = set(SQL_ATTR_CONCURRENCY, SQL_CONCUR_LOCK);
  if (ok && !cursor.name.empty()) {
    std::string name = cursor.name;
    if (!SQL_SUCCEEDED(SQLSetCursorName(stmt, reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS))) {
      Diags why;
      collect(SQL_HANDLE_STMT, stmt, why);
      // SQLite names no cursors; it has no positioned updates either, so the name is moot.
      const bool moot = sqlite_ && !why.empty() && why.front().state == "IM001";
      if (!moot) {
        diags.insert(diags.end(), why.begin(), why.end());
        return nullptr;
      }
    }
  }
  if (!ok) {
    collect(SQL_HANDLE_STMT, stmt, diags);
    return nullptr;
  }
  return statement;
}

bool OdbcSession::end_transaction(bool commit, Diags& diags) {
  if (!connected_) {
    diags.push_back(not_open());
    return false;
  }
  if (SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK))) return true;
  collect(SQL_HANDLE_DBC, dbc_, diags);
  return false;
}

std::optional<std::string> OdbcSession::user_name(Diags& diags) { return info_text(SQL_USER_NAME, diags); }

std::optional<TimestampValue> OdbcSession::server_time(Diags& diags) {
  const auto product = dbms_name(diags);
  if (!product) return std::nullopt;
  const auto row = first_row(clock_query(*product), {{CType::timestamp}}, diags);
  if (!row) return std::nullopt;
  if (row->front().null) {
    diags.push_back({"The server gave no date and time.", "HY000", 0});
    return std::nullopt;
  }
  return row->front().timestamp;
}

bool OdbcSession::take_lock(const std::string& resource, Diags& diags) {
  if (locks_.contains(resource)) return true;
  const auto row = first_row("PRAGMA database_list", {{}, {}, {CType::text}}, diags);
  if (!row) return false;
  const Cell& file = row->at(2);
  // A database without a file (in memory, or temporary) is seen by this session alone.
  if (file.null || values::blank(file.text)) return true;
  sqlite::FileLock lock;
  std::string why;
  switch (lock.take(sqlite::lock_file(file.text, resource), why)) {
    case sqlite::FileLock::Result::taken: locks_.emplace(resource, std::move(lock)); return true;
    case sqlite::FileLock::Result::busy:
      diags.push_back({sqlite::kInUseMessage, "42000", sqlite::kRaisedError});
      return false;
    case sqlite::FileLock::Result::failed: break;
  }
  diags.push_back({why, "HY000", 0});
  return false;
}

bool OdbcSession::run(const std::string& sql, Diags& diags) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
    collect(SQL_HANDLE_DBC, dbc_, diags);
    if (diags.empty()) diags.push_back(not_open());
    return false;
  }
  std::string text = sql;
  SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
  bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
  if (!ok) collect(SQL_HANDLE_STMT, stmt, diags);
  // A batch reports the errors of its later statements only in its later results: each is
  // read, and an error in any of them is the statement's. Two errors in a row end the
  // reading (a driver that lost the server fails every call).
  if (ok) {
    bool failed_last = false;
    while ((rc = SQLMoreResults(stmt)) != SQL_NO_DATA && rc != SQL_INVALID_HANDLE) {
      if (SQL_SUCCEEDED(rc)) {
        failed_last = false;
        continue;
      }
      if (failed_last) break;
      collect(SQL_HANDLE_STMT, stmt, diags);
      ok = false;
      failed_last = true;
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return ok;
}

std::optional<std::vector<Cell>> OdbcSession::first_row(const std::string& sql,
                                                        const std::vector<ColumnRequest>& columns, Diags& diags) {
  auto statement = new_statement({}, diags);
  if (!statement) return std::nullopt;
  Parameters none;
  if (!statement->execute(&sql, none, diags)) return std::nullopt;
  std::vector<Cell> row;
  switch (statement->fetch(false, columns, row, diags)) {
    case FetchOutcome::row:
      if (row.size() >= columns.size()) return row;
      diags.push_back({"The query \"" + sql + "\" gave too few columns.", "HY000", 0});
      return std::nullopt;
    case FetchOutcome::no_data:
      diags.push_back({"The query \"" + sql + "\" gave no row.", "HY000", 0});
      return std::nullopt;
    case FetchOutcome::error: break;
  }
  return std::nullopt;
}

std::unique_ptr<Session> make_odbc_session() { return std::make_unique<OdbcSession>(); }

}  // namespace qvdata
