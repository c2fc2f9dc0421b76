#include "runtime/qvform/release_report.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/forms/form.h"
#include "runtime/qvform/qvtoolbar.h"

namespace {

// The platform's QUIT: the shutdown hook decides, or the program ends.
void quit() {
  if (!desktop::run_shutdown_hook()) desktop::end_program(desktop::status::kDone);
}

}  // namespace

void ReleaseReport() {
  if (QVToolBar* toolbar = qvtb()) toolbar->Clear();
  if (!forms::open_forms().empty()) return;
  QTimer::singleShot(0, QCoreApplication::instance(), [] { desktop::dispatch(quit); });
  release_qvtb();
}
