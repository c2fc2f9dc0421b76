// A fresh temporary working directory for one test, with the embedded database's
// odbc.ini when asked; removed again afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/run_reset.h"  // reset_run()

namespace testing_support {

class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes an odbc.ini that names "ulksql" as the SQLite database file database (relative
  // to this directory) and points ODBCINI at it.
  void use_sqlite(const std::string& database = "ulksql.db");
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Declares the datastore "Default" on the data source "ulksql", connects and opens it
// through the data-access library alone; returns the handle, -1 when it failed.
short open_default_datastore();

}  // namespace testing_support
