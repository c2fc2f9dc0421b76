// The state of the data-access library: declared datastores, their connections, and the
// statements declared on them. The QV_DB_* functions are thin entries into it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qvdata/connection_string.h"
#include "platform/qvdata/session.h"

namespace qvdata {

struct Datastore {
  std::string name;
  short kind = 1;
  DatastoreSettings settings;
  short prompt = 0;
  short isolation = 0;
  short transaction_integrity = 0;
  short server = 0;   // the DBMS kind declared for it; 0 asks the driver
  int window = 0;     // the window a driver's login prompt would belong to
  short handle = -1;  // its connection, once made
};

struct Connection {
  std::string datastore;
  std::unique_ptr<Session> session;
  bool open = false;
  bool fast_forward = false;    // its statements get forward-only, read-only cursors
  std::string exec_at_connect;  // run each time it opens
  Diags errors;                 // of the last failed call
  std::size_t next_error = 0;
};

struct Statement {
  short connection = -1;
  std::string name;  // empty for a statement without a name
  std::string sql;
  CursorOptions cursor;
  bool closable = false;  // its cursor closes when a fetch finds no more rows
  short fetch_size = 1;   // rows read from the driver at a time
  short fetch_set_size = 1;
  std::map<short, ColumnRequest> columns;  // bound columns, by number
  Parameters params;                       // bound parameters, by number

  std::unique_ptr<StatementDriver> driver;  // made by the first prepare or execution
  bool prepared = false;                    // executions run the prepared text
  bool executed = false;
  bool result = false;                  // an open result that rows can be fetched from
  bool exhausted = false;               // the driver has given its last row
  Diags pending;                        // a failure met while reading ahead, for the fetch that reaches it
  std::deque<std::vector<Cell>> ahead;  // rows read ahead
  std::vector<Cell> row;                // the current row
  bool on_row = false;
  long rows_fetched = 0;
};

class Library {
 public:
  static Library& instance();

  bool started() const { return started_; }
  void start();
  void end();

  // The datastore declared under name (any case), or nullptr.
  Datastore* datastore(const std::string& name);
  Datastore& declare(const std::string& name, short kind);
  // The connection of a handle, or nullptr for a handle that names none.
  Connection* connection(short handle);
  short add_connection(const std::string& datastore);
  // One more than the highest handle that has named a connection.
  short connection_slots() const { return static_cast<short>(connections_.size()); }
  // Closes the connection's session and makes a fresh one; its statements stay declared
  // but lose what the driver held for them.
  void close_session(short handle);
  // Forgets the connection and its statements; the handle names nothing any more.
  void remove_connection(short handle);

  // The statement of a handle, or nullptr.
  Statement* statement(short handle);
  // The statement of that name (any case, blanks around it ignored) on the connection, or -1.
  short find_statement(short connection, const std::string& name) const;
  // A new statement's handle, or -1 when every handle is in use.
  short add_statement(Statement statement);
  void remove_statement(short handle);

  const std::string& blob_path() const { return blob_path_; }
  void set_blob_path(std::string path) { blob_path_ = std::move(path); }

 private:
  void release_statements(short connection, bool forget);

  bool started_ = false;
  std::map<std::string, Datastore> datastores_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::vector<std::unique_ptr<Statement>> statements_;  // a freed slot is taken again
  std::string blob_path_;
};

// When the environment names no ODBC data-source file and the working directory holds an
// "odbc.ini", that file is the one the driver manager reads.
void use_working_directory_odbc_ini();

}  // namespace qvdata
