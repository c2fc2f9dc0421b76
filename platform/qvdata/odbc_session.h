// Sessions over the ODBC driver manager. On SQLite a session carries this program's SQL
// Server statement forms over and reports SQLite's failures under SQL Server's numbers.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <map>
#include <string>

#include "platform/qvdata/session.h"
#include "platform/qvdata/sqlite_lock.h"

namespace qvdata {

// Appends the diagnostic records of an ODBC handle.
void collect(SQLSMALLINT type, SQLHANDLE handle, Diags& diags);

class OdbcSession : public Session {
 public:
  ~OdbcSession() override;

  bool connect(const ConnectOptions& options, Diags& diags) override;
  bool execute(const std::string& sql, Diags& diags) override;
  std::optional<std::string> dbms_name(Diags& diags) override;
  std::unique_ptr<StatementDriver> new_statement(const CursorOptions& cursor, Diags& diags) override;
  bool end_transaction(bool commit, Diags& diags) override;
  std::optional<std::string> user_name(Diags& diags) override;
  std::optional<TimestampValue> server_time(Diags& diags) override;

  bool sqlite() const { return sqlite_; }
  // SQLite: takes the application lock of resource for this session (again: it holds it).
  bool take_lock(const std::string& resource, Diags& diags);

 private:
  // Logs in with the connection string text, which it overwrites afterwards.
  bool login(std::string text, Diags& diags);
  bool run(const std::string& sql, Diags& diags);
  // A text that SQLGetInfo gives of the open connection.
  std::optional<std::string> info_text(SQLUSMALLINT item, Diags& diags);
  // The first row of a query, each column fetched as asked.
  std::optional<std::vector<Cell>> first_row(const std::string& sql, const std::vector<ColumnRequest>& columns,
                                             Diags& diags);

  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  bool sqlite_ = false;
  bool autocommit_ = true;
  std::map<std::string, sqlite::FileLock> locks_;  // by resource
};

}  // namespace qvdata
