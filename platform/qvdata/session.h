// One session with a database: what the library needs of a driver. The ODBC session is
// the real one; tests can put scripted sessions in its place. A scripted session need not
// offer statements, transactions or the server's clock: the defaults below fail cleanly.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qvdata/cell.h"

namespace qvdata {

// One diagnostic record of a failed call.
struct Diag {
  std::string message;
  std::string state;
  int native = 0;
};
using Diags = std::vector<Diag>;

// Which name in the connection settings reaches the driver manager.
enum class ConnectBy { any, data_source, file_data_source, driver };

struct ConnectOptions {
  std::string connection_string;  // holds the password, if any: overwrite it after use
  std::string driver;             // the driver the settings name, when known before connecting
  short isolation = 0;            // ODBC's isolation value; 0 leaves the driver's default
  bool autocommit = true;
};

// The C form in which a value crosses the driver.
enum class CType { natural, short_int, long_int, real, single, date, timestamp, text, wide_text, bytes, file };

// How the library wants one column of a row fetched.
struct ColumnRequest {
  CType as = CType::natural;   // natural: text, wide text or bytes by the column's SQL type
  std::size_t max_length = 0;  // text: bytes kept; wide text: characters kept; 0 keeps all
  std::string file;            // file: the path that receives the bytes
};

// One bound parameter: its binding and its current value.
struct Parameter {
  short io_type = 1;  // ODBC's SQL_PARAM_INPUT 1, INPUT_OUTPUT 2, OUTPUT 4
  CType type = CType::text;
  short sql_type = 0;             // ODBC's SQL type of the parameter
  unsigned long column_size = 0;  // 0: from the type and the value
  short decimal_digits = 0;
  long buffer_length = 0;  // text, wide text, bytes: the most bytes or characters; 0 no limit
  Cell value;              // null until set
};
using Parameters = std::map<short, Parameter>;  // by parameter number

struct CursorOptions {
  std::string name;  // empty: the driver names it
  short type = 0;    // ODBC's SQL_CURSOR_FORWARD_ONLY 0, KEYSET_DRIVEN 1, DYNAMIC 2, STATIC 3
  bool updatable = false;
};

enum class FetchOutcome { row, no_data, error };

// One statement on a session.
class StatementDriver {
 public:
  virtual ~StatementDriver() = default;
  // Prepares sql for repeated execution. On failure fills diags and returns false.
  virtual bool prepare(const std::string& sql, Diags& diags) = 0;
  // Executes the prepared text (sql nullptr) or sql at once with the parameters; output
  // parameters get their values back. Any open result is closed first.
  virtual bool execute(const std::string* sql, Parameters& params, Diags& diags) = 0;
  // Columns of the current result; 0 when the statement returned none.
  virtual short column_count() const = 0;
  // True iff the current result can go back to its first row.
  virtual bool scrollable() const = 0;
  // Reads the next row (the first when first) into row, one cell per column.
  virtual FetchOutcome fetch(bool first, const std::vector<ColumnRequest>& columns, std::vector<Cell>& row,
                             Diags& diags) = 0;
  virtual void close_cursor() = 0;
};

class Session {
 public:
  virtual ~Session() = default;
  // Logs in. On failure fills diags and returns false.
  virtual bool connect(const ConnectOptions& options, Diags& diags) = 0;
  // Executes one SQL text. On failure fills diags and returns false.
  virtual bool execute(const std::string& sql, Diags& diags) = 0;
  // The DBMS's product name, or nothing when it cannot be had.
  virtual std::optional<std::string> dbms_name(Diags& diags) = 0;

  // A new statement with the cursor options, or nullptr with diags.
  virtual std::unique_ptr<StatementDriver> new_statement(const CursorOptions& cursor, Diags& diags);
  // Commits (or rolls back) the session's transaction.
  virtual bool end_transaction(bool commit, Diags& diags);
  // The user name under which the session is logged in.
  virtual std::optional<std::string> user_name(Diags& diags);
  // The server's date and time now.
  virtual std::optional<TimestampValue> server_time(Diags& diags);
};

using SessionFactory = std::function<std::unique_ptr<Session>()>;
// Sessions are made by the factory installed here; nullptr restores ODBC sessions.
void set_session_factory(SessionFactory factory);
std::unique_ptr<Session> make_session();

std::unique_ptr<Session> make_odbc_session();

}  // namespace qvdata
