// ODBC connection strings built from a datastore's settings. Every value is quoted by
// ODBC's rules, so that no setting can add keywords of its own.
#pragma once

#include <string>
#include <string_view>

#include "platform/qvdata/session.h"

namespace qvdata {

struct DatastoreSettings {
  std::string dsn;
  std::string file_dsn;
  std::string driver;
  std::string user;
  std::string password;
  std::string conn_data;          // extra "keyword=value" pairs separated by semicolons
  ConnectBy by = ConnectBy::any;  // any: every name that is set, file data source first
};

// The value as it may stand after "keyword=": in braces, with "}" doubled, when it holds
// a character that would end or escape it.
std::string odbc_value(std::string_view value);

// "DSN=...;UID=...;PWD=..." and the extra pairs, each value quoted; of the three names
// (FILEDSN, DSN, DRIVER) only the one that settings.by picks, unless it is any. An extra
// pair whose keyword is not a plain word is left out. The tail (";keyword=value" pairs of
// the library's own) ends the text as it is. The text is built in one buffer, so that no
// copy of the password is left behind in freed memory.
std::string build_connection_string(const DatastoreSettings& settings, std::string_view tail = {});

}  // namespace qvdata
