#include "tests/support/odbc_ini.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {
namespace {

void* g_installer = nullptr;

// Writing through the installer library is what empties its copy of the files. Removing a
// section that no file holds writes nothing else.
void reread_odbc_ini() {
  using Write = int (*)(const char*, const char*, const char*, const char*);
  if (!g_installer) return;
  if (auto write = reinterpret_cast<Write>(dlsym(g_installer, "SQLWritePrivateProfileString")))
    write("qvtest-no-such-section", nullptr, nullptr, "odbc.ini");
}

}  // namespace

void keep_odbc_libraries_loaded() {
  g_installer = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
  for (const char* path : {"libsqlite3odbc.so", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"})
    if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return;
}

void use_odbc_ini(const std::filesystem::path& file) {
  setenv("ODBCINI", file.c_str(), 1);
  reread_odbc_ini();
}

void forget_odbc_ini() {
  // The write goes to the file that ODBCINI names: one of ours, never the user's.
  std::error_code ec;
  const char* named = std::getenv("ODBCINI");
  if (named && std::filesystem::is_regular_file(named, ec)) {
    reread_odbc_ini();
  } else {
    const auto empty = std::filesystem::temp_directory_path() / ("qvtest-odbc-" + std::to_string(getpid()) + ".ini");
    std::ofstream{empty};
    use_odbc_ini(empty);
    std::filesystem::remove(empty, ec);
  }
  unsetenv("ODBCINI");
}

}  // namespace testing_support
