#include <dlfcn.h>

#include "tests/support/fake_odbc_driver.h"
#include "tests/support/odbc_ini.h"

namespace testing_support {

std::filesystem::path use_fake_driver(const WorkDir& dir, const std::string& lines) {
  // Kept loaded when the driver manager lets it go, so that the sanitizer still reads it.
  static void* const kept = dlopen(QV_FAKE_ODBC_DRIVER, RTLD_NOW | RTLD_NODELETE);
  (void)kept;
  const std::filesystem::path sent = dir / "sent.txt";
  dir.write("odbc.ini",
            std::string("[ulksql]\nDriver = ") + QV_FAKE_ODBC_DRIVER + "\nLog = " + sent.string() + "\n" + lines);
  use_odbc_ini(dir / "odbc.ini");
  return sent;
}

}  // namespace testing_support
