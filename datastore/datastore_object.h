// The datastore object: bound to a declared datastore by name, it shows the datastore's
// connection settings as properties that read and write the data-access library's
// settings, and opens and closes its connection. GetDataStore makes one.
#pragma once

#include <optional>
#include <string>

class QvDbConnection {
 public:
  short connhnd = -1;  // the bound datastore's connection; -1 while not bound
  std::string jdbcdrivername;
  double usecustomjdbcurl = 0;
  std::string customjdbcurl;
  double connectionmethod = 0;
  int errcode = 0;  // of the last operation; its text is ErrDescription()

  // The bound datastore's name; empty, with errcode 2, when the object is not bound.
  std::string DatastoreName();

  // The settings: read into a buffer of 100 blanks (empty, errcode 2, when not bound;
  // errcode 3 when the library fails), written to the library (nothing when not bound).
  std::string OdbcDatasourceName();
  void OdbcDatasourceName(const std::string& value);
  std::string OdbcFileDatasourceName();
  void OdbcFileDatasourceName(const std::string& value);
  std::string OdbcDriverName();
  void OdbcDriverName(const std::string& value);
  std::string UserName();
  void UserName(const std::string& value);
  std::string UserPassword();
  void UserPassword(const std::string& value);
  std::string ConnectionData();
  void ConnectionData(const std::string& value);
  // The login prompt mode; 0, with errcode 2, when not bound.
  short ShowPrompt();
  void ShowPrompt(short value);

  // The text of errcode.
  std::string ErrDescription() const;

  // Declares datastore "Default" (with the library started) unless the run is connected.
  void SoftConnect();
  // Sets the registry variable HConn_ + name to the handle and counts the run connected.
  void DclConnVar(const std::string& name, short handle);
  // Binds the object to the datastore: connhnd and errcode 0, or errcode 4 for an empty
  // name, errcode 3 when the library cannot connect it.
  void InitDbConn(const std::string& name);
  // True iff the object is bound; else errcode 2.
  bool TestAttached();
  // Opens the connection: 0, or -1 when it fails; errcode (2) when not bound.
  int Connect();
  // Closes the connection: 0; errcode (2) when not bound.
  int Disconnect();

 private:
  friend QvDbConnection GetDataStore(const std::string& name);
  using Reader = short (*)(const std::string&, std::string&, short);
  using Writer = short (*)(const std::string&, const std::string&);
  std::string read(Reader reader);
  void write(Writer writer, const std::string& value);

  std::string datastore_name_;
};

// A new datastore object bound to the datastore of that name, blanks around it removed.
QvDbConnection GetDataStore(const std::string& name);

// The handle registry: the value of the variable HConn_ + name (any case), when it exists.
// For "Default" it is hconn_default.
std::optional<short> HConn_(const std::string& name);
// Forgets every registry variable but hconn_default, as a new run finds them.
void clear_hconn_registry();
