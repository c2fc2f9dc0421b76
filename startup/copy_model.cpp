#include "platform/desktop/errors.h"
#include "platform/desktop/files.h"
#include "platform/tables/tables.h"
#include "startup/reorg_steps.h"

void qv_cmdl(double model, double work_model) {
  if (!desktop::file_exists("QV_CMDL.DBF")) return;
  if (desktop::file_exists("menu.exe")) desktop::guard([] { desktop::copy_file("menu.exe", "rmenu.exe"); });
  if (desktop::file_exists("menu.qsd")) desktop::guard([] { desktop::copy_file("menu.qsd", "rmenu.qsd"); });
  desktop::guard([&] {
    const int area = tables::selected();
    const int request_area = tables::select_free();
    try {
      tables::Table& request = tables::use("QV_CMDL.DBF", "", {.mode = tables::Mode::exclusive});
      request.zap();
      request.append({{"model_num", model}});
      request.append({{"model_num", work_model}});
      request.copy_to_text("CPYMDL.DAT");
    } catch (const desktop::RuntimeError&) {
      // Closed before the error handler runs the statement again, so that the retry meets
      // the same error and not a table still open under its alias.
      tables::close_area(request_area);
      tables::select(area);
      throw;
    }
    tables::close_all();
    tables::select(area);
  });
}
