// ODBC connection strings built from a datastore's settings. Every value is quoted by
// ODBC's rules, so that no setting can add keywords of its own.
#pragma once

#include <string>
#include <string_view>

namespace qvdata {

struct DatastoreSettings {
  std::string dsn;
  std::string file_dsn;
  std::string driver;
  std::string user;
  std::string password;
  std::string conn_data;  // extra "keyword=value" pairs separated by semicolons
};

// The value as it may stand after "keyword=": in braces, with "}" doubled, when it holds
// a character that would end or escape it.
std::string odbc_value(std::string_view value);

// "DSN=...;UID=...;PWD=..." and the extra pairs, each value quoted. An extra pair whose
// keyword is not a plain word is left out.
std::string build_connection_string(const DatastoreSettings& settings);

}  // namespace qvdata
