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

// True iff the driver is the SQLite ODBC driver: its name, or the library that odbcinst.ini
// gives for that name, holds "SQLITE" (any case).
bool sqlite_driver(std::string_view driver);

// The keywords that a session adds after the settings' own, for the driver: for the SQLite
// driver a lock wait of 100 ms (its own is 100 s; the statement protocol repeats the
// statement with pauses of its own, for the lock bound) and the PERSIST journal (a journal
// kept and blanked at each commit rather than made and removed: one file operation and
// one directory sync less per statement, durability unchanged), each unless the extra
// data, or the data source that the settings name, sets it already. Empty for any other
// driver.
std::string session_keywords(const DatastoreSettings& settings, std::string_view driver);

// True iff the driver reads a value in braces as ODBC's rules say. The SQLite ODBC driver
// does not: it ends every value at the first ";", braces or not.
bool driver_reads_braces(std::string_view driver);

// Why the settings cannot reach the driver as they are, or nothing when they can: a value
// that only braces could keep whole (it holds ";", "{", "}" or "=", or begins or ends with
// a blank), for a driver that does not read braces. Names the setting, never its value.
std::optional<std::string> unquotable_setting(const DatastoreSettings& settings, std::string_view driver);

}  // namespace qvdata
