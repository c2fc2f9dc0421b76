// The tests' own ODBC driver (fake_odbc_driver.cpp), which answers as SQL Server, behind the
// real driver manager: for what a test needs to see sent to SQL Server, or answered by it,
// on a machine without one.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/work_dir.h"

namespace testing_support {

// Writes an odbc.ini in dir whose data source "ulksql" is the fake driver with the further
// lines given (the driver's settings, "key = value" each), and points ODBCINI at it.
// Returns the file to which the driver writes every statement text it is sent, one a line.
std::filesystem::path use_fake_driver(const WorkDir& dir, const std::string& lines = "");

}  // namespace testing_support
