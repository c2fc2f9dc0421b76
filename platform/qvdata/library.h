// The state of the data-access library: declared datastores and their connections.
// The QV_DB_* functions are thin entries into it.
#pragma once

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
  short handle = -1;  // its connection, once made
};

struct Connection {
  std::string datastore;
  std::unique_ptr<Session> session;
  bool open = false;
  Diags errors;  // of the last failed call
  std::size_t next_error = 0;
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

 private:
  bool started_ = false;
  std::map<std::string, Datastore> datastores_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

// When the environment names no ODBC data-source file and the working directory holds an
// "odbc.ini", that file is the one the driver manager reads.
void use_working_directory_odbc_ini();

}  // namespace qvdata
