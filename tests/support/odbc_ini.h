// The driver manager's odbc.ini in test programs that point the data source "ulksql" at a
// new database in every test.
//
// The test programs keep the driver manager's installer library loaded (see below), and
// that library reads the odbc.ini that ODBCINI names once and keeps what it read until
// something is written through it. These functions make it read the file afresh, so that a
// whole test program sees each test's own odbc.ini.
#pragma once

#include <filesystem>

namespace testing_support {

// Keeps the SQLite driver and the driver manager's installer library loaded for the rest
// of the process: unloaded, the sanitizer can no longer tell their caches from our leaks.
void keep_odbc_libraries_loaded();
// Points ODBCINI at file, which exists, and makes the next connection read it afresh.
void use_odbc_ini(const std::filesystem::path& file);
// Unsets ODBCINI and makes the driver manager forget the odbc.ini it read before.
void forget_odbc_ini();

}  // namespace testing_support
