// The main of every test program: an application object on Qt's offscreen platform, so
// that tests of windows and dialogs run without a display (or, in a program labelled xvfb,
// on the real X server that DISPLAY names).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "platform/desktop/main_window.h"

// Caches that libraries outside the program keep until the process ends are no leaks of
// ours; LeakSanitizer reads this list when the tests are built with the sanitizers.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libodbc\nleak:libodbcinst\nleak:libsqlite3odbc\nleak:libQt6\nleak:libglib\nleak:libdbus\n";
}

// The driver manager unloads the SQLite driver and its installer library when it is done
// with them, and then the sanitizer can no longer tell their caches from ours; keep them.
void keep_odbc_libraries_loaded() {
  dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
  for (const char* path : {"libsqlite3odbc.so", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"})
    if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  keep_odbc_libraries_loaded();
  // Programs labelled xvfb use the display they are given.
  if (!std::getenv("QV_REAL_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  desktop::ensure_application();
  return RUN_ALL_TESTS();
}
