/*
 * Binds an object to a datastore name and passes its settings through to the data-access library.
 * GetDataStore trims the name and InitDbConn starts the library if needed, reuses or makes a
 * handle, and records it where HConn_ looks: a shared variable for "Default", a process-wide map
 * for other names. From then on a connhnd other than -1 is what marks the object as bound, and the
 * operations test it first. Failures are left in errcode rather than thrown.
 */
#include "datastore/datastore_object.h"

#include <map>

#include "datastore/connection.h"
#include "datastore/qvdatadc.h"
#include "platform/qvdata/qvdata.h"
#include "platform/values/text.h"
#include "startup/ground/shared.h"

namespace {

constexpr short kSettingLength = 100;

enum ErrCode : int { kConnectError = -1, kNoError = 0, kUnknown = 1, kNotAttached = 2, kCallFailed = 3, kBadName = 4 };

// The variables HConn_ + name of the datastores other than "Default", by name in upper case.
std::map<std::string, short>& registry() {
  static std::map<std::string, short> variables;
  return variables;
}

// Ignores case and surrounding blanks, so " DEFAULT " also selects the shared variable and never
// gets an entry in the map.
bool is_default(const std::string& name) { return values::iequals(values::alltrim(name), "Default"); }

}  // namespace

// After a failed bind the stored name is still there, but the test on connhnd hides it.
std::string QvDbConnection::DatastoreName() { return TestAttached() ? datastore_name_ : std::string(); }

std::string QvDbConnection::read(Reader reader) {
  if (!TestAttached()) return "";
  // The reader fills this buffer in place and is told its length, so the string must already have
  // that size. On failure the buffer is still returned, so errcode is what tells a failure from a
  // value.
  std::string buffer(kSettingLength, ' ');
  if (reader(DatastoreName(), buffer, kSettingLength) != 0) errcode = kCallFailed;
  return buffer;
}

void QvDbConnection::write(Writer writer, const std::string& value) {
  if (TestAttached()) writer(DatastoreName(), value);
}

std::string QvDbConnection::OdbcDatasourceName() { return read(QV_DB_ConnGetDSName); }
void QvDbConnection::OdbcDatasourceName(const std::string& value) { write(QV_DB_ConnSetDSName, value); }
std::string QvDbConnection::OdbcFileDatasourceName() { return read(QV_DB_ConnGetFileDSName); }
void QvDbConnection::OdbcFileDatasourceName(const std::string& value) { write(QV_DB_ConnSetFileDSName, value); }
std::string QvDbConnection::OdbcDriverName() { return read(QV_DB_ConnGetDriverName); }
void QvDbConnection::OdbcDriverName(const std::string& value) { write(QV_DB_ConnSetDriverName, value); }
std::string QvDbConnection::UserName() { return read(QV_DB_ConnGetUserId); }
void QvDbConnection::UserName(const std::string& value) { write(QV_DB_ConnSetUserId, value); }
std::string QvDbConnection::UserPassword() { return read(QV_DB_ConnGetPassword); }
void QvDbConnection::UserPassword(const std::string& value) { write(QV_DB_ConnSetPassword, value); }
std::string QvDbConnection::ConnectionData() { return read(QV_DB_ConnGetConnData); }
void QvDbConnection::ConnectionData(const std::string& value) { write(QV_DB_ConnSetConnData, value); }

short QvDbConnection::ShowPrompt() {
  if (!TestAttached()) return 0;
  short mode = 0;
  if (QV_DB_ConnGetPrompt(DatastoreName(), mode) != 0) errcode = kCallFailed;
  return mode;
}

void QvDbConnection::ShowPrompt(short value) {
  if (TestAttached()) QV_DB_ConnSetPrompt(DatastoreName(), value);
}

std::string QvDbConnection::ErrDescription() const {
  switch (errcode) {
    case kConnectError: return "Error connecting to DB";
    case kNoError: return "No Error";
    case kNotAttached: return "No Qavoren datastore atteched";
    case kCallFailed: return "Internal error: Function call failed";
    case kBadName: return "Bad Datastore name";
    // Shares the default branch, so a number outside the list also gets a text.
    case kUnknown:
    default: return "Unknown error";
  }
}

// Declares "Default" without connecting it and leaves qvconnected alone; the flag is raised in
// DclConnVar, once a handle exists.
void QvDbConnection::SoftConnect() {
  if (shared().qvconnected) return;
  qvdatadc();
  qvdclcon();
  qvprecon();
}

// Keys are trimmed and upper-cased here and in HConn_ alike; change both together, or " ventas"
// stored here would no longer be found as "VENTAS". Raising qvconnected makes later SoftConnect
// calls return at once and lets qv_csend end the library.
void QvDbConnection::DclConnVar(const std::string& name, short handle) {
  if (is_default(name))
    shared().hconn_default = handle;
  else
    registry()[values::upper(values::alltrim(name))] = handle;
  shared().qvconnected = true;
}

void QvDbConnection::InitDbConn(const std::string& name) {
  SoftConnect();
  if (values::blank(name)) {
    errcode = kBadName;
    connhnd = -1;
    return;
  }
  short handle = -1;
  // A handle the library already has is reused. Either a failing status or a handle still at -1
  // leads to a new connect, whose status then replaces this one.
  short status = QV_DB_GetConnId(name, handle);
  bool made = false;
  if (status != 0 || handle == -1) {
    status = QV_DB_Connect(name, handle);
    made = true;
  }
  if (status != 0) {
    errcode = kCallFailed;
    connhnd = -1;
    return;
  }
  errcode = kNoError;
  connhnd = handle;
  DclConnVar(name, handle);
  // The hook runs only for a connection made by this call, not for a reused handle, and after the
  // handle has been recorded.
  if (made) qvinises(name);
}

bool QvDbConnection::TestAttached() {
  if (connhnd != -1) return true;
  errcode = kNotAttached;
  return false;
}

// Three results: 0 when opened, -1 when the library fails, and 2 when unbound, since TestAttached
// has just put that in errcode.
int QvDbConnection::Connect() {
  if (!TestAttached()) return errcode;
  return QV_DB_OpenConnection(connhnd) != 0 ? -1 : 0;
}

int QvDbConnection::Disconnect() {
  if (!TestAttached()) return errcode;
  QV_DB_CloseConnection(connhnd);
  return 0;
}

QvDbConnection GetDataStore(const std::string& name) {
  const std::string trimmed = values::alltrim(name);
  QvDbConnection object;
  object.InitDbConn(trimmed);
  object.datastore_name_ = trimmed;
  return object;
}

// An empty optional means the name was never recorded. "Default" always has a value, even while
// its handle is -1.
std::optional<short> HConn_(const std::string& name) {
  if (is_default(name)) return shared().hconn_default;
  const auto it = registry().find(values::upper(values::alltrim(name)));
  if (it == registry().end()) return std::nullopt;
  return it->second;
}

// Drops the recorded handles only; no connection is closed here.
void clear_hconn_registry() { registry().clear(); }
