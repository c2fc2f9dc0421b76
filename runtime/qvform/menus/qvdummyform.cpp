/*
 * Runs a named procedure in a table workspace of its own and blocks in a private event loop until
 * the launcher is released. A timer polls the open forms; once none belongs to the workspace,
 * GotFocus either runs the procedure again or releases the launcher, depending on qvcallcount.
 */
#include "runtime/qvform/menus/qvdummyform.h"

#include "platform/desktop/dialogs.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/window_system.h"
#include "platform/forms/form.h"
#include "platform/names/names.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"

namespace {

// How often the launcher looks whether its windows are gone.
constexpr int kWatchMs = 50;
constexpr int kOkOnly = 0;

// The procedure of the program, registered as "PROGRAM.PROCEDURE", or else by its name alone.
void run_procedure(const std::string& program, const std::string& procedure) {
  const std::string qualified = values::alltrim(program) + "." + values::alltrim(procedure);
  if (names::programs().contains(qualified))
    names::programs().run(qualified);
  else
    names::programs().run(procedure);
}

}  // namespace

QvDummyForm::QvDummyForm() {
  watch_.setInterval(kWatchMs);
  QObject::connect(&watch_, &QTimer::timeout, [this] { desktop::dispatch([this] { watch(); }); });
}

QvDummyForm::~QvDummyForm() {
  if (workspace_ != 0) tables::close_workspace(workspace_);
}

void QvDummyForm::Init(const std::string& procedure, const std::string& program) {
  qvcall = procedure;
  qvcallsource = program;
}

void QvDummyForm::Show() {
  // workspace_ keeps its number after the workspace is closed, so a second Show returns at once.
  if (released_ || workspace_ != 0) return;
  const int before = tables::workspace();
  workspace_ = tables::new_workspace();
  // Queued rather than called, so that the procedure runs inside loop_.read() and ReleaseAll has a
  // running loop to end.
  QTimer::singleShot(0, [this] {
    desktop::dispatch([this] {
      if (released_) return;
      tables::set_workspace(workspace_);
      GotFocus();
      // GotFocus may itself have released the launcher, and the timer must not start again after
      // that.
      if (!released_) watch_.start();
    });
  });
  try {
    loop_.read();
  } catch (...) {
    watch_.stop();
    tables::close_workspace(workspace_);
    // The earlier workspace may have been closed while the loop ran.
    if (tables::workspace_open(before)) tables::set_workspace(before);
    throw;
  }
  watch_.stop();
  tables::close_workspace(workspace_);
  if (tables::workspace_open(before)) tables::set_workspace(before);
}

void QvDummyForm::GotFocus() {
  if (released_) return;
  if (qvcallcount > 0) {
    if (values::alltrim(qvcall).empty() || values::alltrim(qvcallsource).empty()) {
      desktop::dialogs().message_box(kLauncherEmpty, desktop::main_window().caption(), kOkOnly);
      ReleaseAll();
      return;
    }
    run_procedure(qvcallsource, qvcall);
    // Counted after the procedure returns. With the initial 1, the first focus runs it and leaves
    // 0, and the next focus releases the launcher.
    --qvcallcount;
    return;
  }
  ReleaseAll();
}

void QvDummyForm::ReleaseAll() {
  if (released_) return;
  // Set before anything else, so a repeated call does nothing.
  released_ = true;
  watch_.stop();
  loop_.end();
  desktop::restore_default_menu_bar();
}

bool QvDummyForm::has_windows() const {
  for (const forms::Form* f : forms::open_forms())
    if (f->Workspace() == workspace_) return true;
  return false;
}

void QvDummyForm::watch() {
  if (released_ || has_windows()) return;
  tables::set_workspace(workspace_);
  GotFocus();
}
