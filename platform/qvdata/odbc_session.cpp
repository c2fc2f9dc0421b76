// Sessions over the ODBC driver manager. On SQLite the session carries this program's
// SQL Server statement forms over and reports SQLite's failures under SQL Server's numbers.
#include <sql.h>
#include <sqlext.h>

#include "platform/qvdata/session.h"
#include "platform/qvdata/sqlite_dialect.h"

namespace qvdata {
namespace {

// How long the SQLite driver waits for a lock before it reports the database as locked
// (its own default is 100 s); the statement protocol then repeats the statement with
// pauses of its own.
constexpr const char* kSqliteBusyTimeout = ";Timeout=100";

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

class OdbcSession : public Session {
 public:
  ~OdbcSession() override {
    if (dbc_ == SQL_NULL_HDBC) return;
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  }

  bool connect(const ConnectOptions& options, Diags& diags) override {
    if (dbc_ == SQL_NULL_HDBC && !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc_))) {
      diags.push_back({"The ODBC driver manager could not make a connection.", "HY001", 0});
      return false;
    }
    if (!login(options.connection_string, diags)) return false;
    Diags ignored;
    sqlite_ = dbms_name(ignored).value_or("") == "SQLite";
    if (sqlite_ && options.connection_string.find("Timeout=") == std::string::npos) {
      SQLDisconnect(dbc_);
      connected_ = false;
      if (!login(options.connection_string + kSqliteBusyTimeout, diags)) return false;
    }
    if (options.isolation != 0)  // a level the driver does not offer leaves its default
      SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(options.isolation)), 0);
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(options.autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
    return true;
  }

  bool execute(const std::string& sql, Diags& diags) override {
    if (!sqlite_) return run(sql, diags);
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

  std::optional<std::string> dbms_name(Diags& diags) override {
    if (!connected_) {
      diags.push_back({"The connection is not open.", "08003", 0});
      return std::nullopt;
    }
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc_, SQL_DBMS_NAME, name, sizeof name, &length))) {
      collect(SQL_HANDLE_DBC, dbc_, diags);
      return std::nullopt;
    }
    return std::string(reinterpret_cast<char*>(name));
  }

 private:
  bool login(std::string text, Diags& diags) {
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
      collect(SQL_HANDLE_DBC, dbc_, diags);
      return false;
    }
    connected_ = true;
    return true;
  }

  bool run(const std::string& sql, Diags& diags) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
      collect(SQL_HANDLE_DBC, dbc_, diags);
      if (diags.empty()) diags.push_back({"The connection is not open.", "08003", 0});
      return false;
    }
    std::string text = sql;
    const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    const bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    if (!ok) collect(SQL_HANDLE_STMT, stmt, diags);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return ok;
  }

  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  bool sqlite_ = false;
};

}  // namespace

std::unique_ptr<Session> make_odbc_session() { return std::make_unique<OdbcSession>(); }

}  // namespace qvdata
