#include "platform/desktop/errors.h"
#include "platform/desktop/files.h"
#include "startup/reorg_steps.h"

void qv_cmdl(double, double) {
  if (!desktop::file_exists("QV_CMDL.DBF")) return;
  if (desktop::file_exists("menu.exe")) desktop::guard([] { desktop::copy_file("menu.exe", "rmenu.exe"); });
  if (desktop::file_exists("menu.qsd")) desktop::guard([] { desktop::copy_file("menu.qsd", "rmenu.qsd"); });
}
