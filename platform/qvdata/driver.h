// The ODBC driver that a datastore's settings reach, and what the library knows of it
// before any connection is made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/qvdata/connection_string.h"

namespace qvdata {

// The driver named by the settings: their DRIVER, else the Driver entry of the file data
// source or of the data source in the ODBC configuration (odbc.ini, as the driver manager
// finds it). Empty when none names one, as for a data source that is defined nowhere.
std::string driver_of(const DatastoreSettings& settings);

// True iff the driver reads a value in braces as ODBC's rules say. The SQLite ODBC driver
// does not: it ends every value at the first ";", braces or not.
bool driver_reads_braces(std::string_view driver);

// Why the settings cannot reach the driver as they are, or nothing when they can: a value
// that only braces could keep whole (it holds ";", "{", "}" or "=", or begins or ends with
// a blank), for a driver that does not read braces. Names the setting, never its value.
std::optional<std::string> unquotable_setting(const DatastoreSettings& settings, std::string_view driver);

}  // namespace qvdata
