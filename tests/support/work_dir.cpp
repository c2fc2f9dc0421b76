/*
 * Gives a test its own current directory and puts the process back afterwards. The constructor
 * remembers the old directory, moves into a new one and resets the run; the destructor resets
 * again, moves back and deletes.
 */
#include "tests/support/work_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/qvdata/qvdata.h"
#include "tests/support/odbc_ini.h"
#include "tests/support/run_reset.h"

namespace testing_support {

WorkDir::WorkDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
  // mkdtemp() replaces the XXXXXX in pattern itself, which is why it gets a mutable string.
  path_ = mkdtemp(pattern.data());
  std::filesystem::current_path(path_);
  reset_run();
}

WorkDir::~WorkDir() {
  // Comes first, while odbc.ini still exists: forget_odbc_ini() then rereads through that file,
  // and open tables are closed before their files go.
  reset_run();
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WorkDir::use_sqlite(const std::string& database) {
  write("odbc.ini", "[ulksql]\nDriver=SQLite3\nDatabase=" + (path_ / database).string() + "\n");
  use_odbc_ini(path_ / "odbc.ini");
}

void WorkDir::write(const std::string& name, const std::string& content) const {
  std::ofstream(path_ / name, std::ios::binary) << content;
}

std::string WorkDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool WorkDir::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

short open_default_datastore() {
  short init = 0;
  QV_DB_Init(init);
  short h = -1;
  if (QV_DB_Declare_Conn("Default", 1) != 0 || QV_DB_ConnSetDSName("Default", "ulksql") != 0 ||
      QV_DB_ConnSetConnData("Default", ";trusted_connection=yes;;") != 0 || QV_DB_Connect("Default", h) != 0 ||
      QV_DB_OpenConnection(h) != 0)
    return -1;
  return h;
}

}  // namespace testing_support
