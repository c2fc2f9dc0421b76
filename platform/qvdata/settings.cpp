// The settings of a datastore by name, and the handle of its connection.
#include "platform/qvdata/internal.h"
#include "platform/qvdata/secret.h"
#include "platform/values/text.h"

using qvdata::Datastore;
using qvdata::detail::fill;
using qvdata::detail::lib;
namespace st = qvdata::status;

namespace {

// Runs use on the named datastore: kNotStarted, kNoSuchDatastore, or use's status.
template <class F>
short with_datastore(const std::string& name, F&& use) {
  // Tested before the lookup, so a stopped library answers kNotStarted whatever the name; use runs
  // only on a datastore that was found.
  if (!lib().started()) return st::kNotStarted;
  Datastore* d = lib().datastore(name);
  if (!d) return st::kNoSuchDatastore;
  return use(*d);
}

// The result of change is ignored and the status is kOk once the datastore is found, so a setter
// that can refuse its value must check it before calling this.
template <class F>
short set(const std::string& name, F&& change) {
  return with_datastore(name, [&](Datastore& d) {
    change(d);
    return st::kOk;
  });
}

// The member pointer picks which text setting is copied. The status is kOk even when the buffer is
// too short for the whole value; on failure the buffer is not touched.
short get(const std::string& name, std::string& buffer, short length, std::string qvdata::DatastoreSettings::*field) {
  return with_datastore(name, [&](Datastore& d) {
    fill(buffer, length, d.settings.*field);
    return st::kOk;
  });
}

}  // namespace

short QV_DB_ConnSetDriverName(const std::string& datastore, const std::string& driver) {
  return set(datastore, [&](Datastore& d) { d.settings.driver = values::alltrim(driver); });
}

short QV_DB_ConnSetFileDSName(const std::string& datastore, const std::string& file_dsn) {
  return set(datastore, [&](Datastore& d) { d.settings.file_dsn = values::alltrim(file_dsn); });
}

short QV_DB_ConnSetUserId(const std::string& datastore, const std::string& user) {
  return set(datastore, [&](Datastore& d) { d.settings.user = values::alltrim(user); });
}

short QV_DB_ConnSetPassword(const std::string& datastore, const std::string& password) {
  return set(datastore, [&](Datastore& d) {
    // Wiped before the assignment, which may free the old storage or overwrite only its start: a
    // 3-character password stored over a 12-character one would leave the old tail in memory.
    qvdata::scrub(d.settings.password);
    d.settings.password = password;
  });
}

short QV_DB_ConnSetServer(const std::string& datastore, short kind) {
  // A negative kind is refused before the name is looked up, so with an undeclared name it still
  // answers kBadArgument. There is no upper bound: 99 is stored as given.
  if (kind < 0) return lib().started() ? st::kBadArgument : st::kNotStarted;
  return set(datastore, [&](Datastore& d) { d.server = kind; });
}

short QV_DB_ConnSetConnType(const std::string& datastore, short type) {
  using qvdata::ConnectBy;
  // Indexed by type, so the order is part of the interface: 2 picks file_data_source. A new entry
  // also needs the range check below widened.
  static constexpr ConnectBy kBy[] = {ConnectBy::any, ConnectBy::data_source, ConnectBy::file_data_source,
                                      ConnectBy::driver};
  // Keeps the index inside the four entries of kBy; type 4 would read past its end.
  if (type < 0 || type > 3) return lib().started() ? st::kBadArgument : st::kNotStarted;
  return set(datastore, [&](Datastore& d) { d.settings.by = kBy[type]; });
}

short QV_DB_ConnSetWinHnd(const std::string& datastore, int window) {
  return set(datastore, [&](Datastore& d) { d.window = window; });
}

short QV_DB_ConnGetDSName(const std::string& datastore, std::string& buffer, short length) {
  return get(datastore, buffer, length, &qvdata::DatastoreSettings::dsn);
}

short QV_DB_ConnGetFileDSName(const std::string& datastore, std::string& buffer, short length) {
  return get(datastore, buffer, length, &qvdata::DatastoreSettings::file_dsn);
}

short QV_DB_ConnGetDriverName(const std::string& datastore, std::string& buffer, short length) {
  return get(datastore, buffer, length, &qvdata::DatastoreSettings::driver);
}

short QV_DB_ConnGetUserId(const std::string& datastore, std::string& buffer, short length) {
  return get(datastore, buffer, length, &qvdata::DatastoreSettings::user);
}

short QV_DB_ConnGetPassword(const std::string& datastore, std::string& buffer, short length) {
  return get(datastore, buffer, length, &qvdata::DatastoreSettings::password);
}

short QV_DB_ConnGetConnData(const std::string& datastore, std::string& buffer, short length) {
  return get(datastore, buffer, length, &qvdata::DatastoreSettings::conn_data);
}

short QV_DB_ConnGetPrompt(const std::string& datastore, short& mode) {
  // mode is written only on success; with an unknown datastore it keeps the caller's value.
  return with_datastore(datastore, [&](Datastore& d) {
    mode = d.prompt;
    return st::kOk;
  });
}

short QV_DB_GetConnId(const std::string& datastore, short& hconn) {
  return with_datastore(datastore, [&](Datastore& d) {
    // The stored handle is passed on only while the library still finds a connection under it.
    // Since 0 is a valid handle, callers must compare with -1 rather than test for zero.
    hconn = lib().connection(d.handle) ? d.handle : -1;
    return st::kOk;
  });
}
