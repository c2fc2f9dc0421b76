/*
 * Runs a database reorganisation or creation from a small window, started by its button or, when
 * the mode begins with "NOGUI_", by a timer as soon as events are processed. Either way ExecReorg
 * or ExecCreate checks its files, calls start, runs the steps in order and ends in finish or
 * refuse, which set the caption, the state and the exit status. The steps report a failure through
 * shared().qv_reorg_status. While a run is going on, a request to close is only noted; ReleaseAll
 * then takes the window down once.
 */
#include "startup/reorg_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <iostream>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/files.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/push_buttons.h"
#include "platform/names/names.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "schema/indexes/indices.h"
#include "schema/tables/create.h"
#include "startup/ground/shared.h"
#include "startup/messages.h"
#include "startup/reorg_steps.h"
#include "startup/reorg_texts.h"

namespace {

// Makes qvreorgw clear qv_reorg_status for the first window only; a later window starts with the
// value the earlier run left.
bool g_declared = false;
// Kept outside the window so that the result can still be read after the window is released.
int g_exit_status = 0;

QPushButton* make_button(QWidget* parent, const char* name, const char* caption, int left) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(left, 375, 84, 21);
  desktop::press_on_enter(button);
  return button;
}

}  // namespace

QPointer<qvReorgWindow>& oqvreorgwindow() {
  // The QPointer turns null when the window is destroyed, so callers test it instead of holding a
  // dangling pointer.
  static QPointer<qvReorgWindow> window;
  return window;
}

int reorg_exit_status() { return g_exit_status; }

qvReorgWindow::qvReorgWindow(const std::string& language_, const std::string& mode)
    : language(language_), createorreorg(mode) {
  g_exit_status = desktop::status::kDone;  // nothing refused yet
  setObjectName("qvReorgWindow");
  setFixedSize(500, 400);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  messagetext = new QLabel(this);
  messagetext->setObjectName("messagetext");
  messagetext->setGeometry(10, 10, 480, 30);
  QFont bold = messagetext->font();
  bold.setPointSize(10);
  bold.setBold(true);
  messagetext->setFont(bold);

  output = new QListWidget(this);
  output->setObjectName("output");
  output->setGeometry(10, 50, 480, 320);
  output->setUniformItemSizes(true);  // thousands of lines: no measuring of each

  okbutton = make_button(this, "okbutton", "Execute", 10);
  cancelbutton = make_button(this, "cancelbutton", "Cancel", 120);
  lock_wait_text_ = new QLabel(this);
  lock_wait_text_->setObjectName("lockwait");
  lock_wait_text_->setGeometry(214, 375, 276, 21);
  connect(okbutton, &QPushButton::clicked, this, [this] { desktop::dispatch([this] { okbutton_Click(); }); });
  connect(cancelbutton, &QPushButton::clicked, this, [this] { desktop::dispatch([this] { cancelbutton_Click(); }); });

  // The log writes into output, so it is made after the list and before install_logs hands it to
  // the message routing.
  log_ = std::make_unique<ReorgLog>(output);
  install_logs();

  setWindowTitle(QString::fromStdString(reorgText(language, "winTitle")));
  messagetext->clear();
}

qvReorgWindow::~qvReorgWindow() { remove_logs(); }

void qvReorgWindow::install_logs() {
  messages::add_log(*log_);
  if (unattended()) messages::add_log(echo_);
  set_lock_wait_watcher(this);
}

// Runs in ReleaseAll and again in the destructor, and removes echo_ even when it was not added, so
// each call here has to tolerate a repeat.
void qvReorgWindow::remove_logs() {
  set_lock_wait_watcher(nullptr);
  messages::remove_log(echo_);
  messages::remove_log(*log_);
}

void qvReorgWindow::lock_wait(bool waiting) {
  const std::string text = reorg_line(language, ReorgLine::waiting_for_lock);
  lock_wait_text_->setText(waiting ? QString::fromStdString(text) : QString());
  // The notice goes to standard error, apart from the progress lines that echo_ writes on standard
  // output.
  if (waiting && unattended()) std::cerr << text << std::endl;
}

bool qvReorgWindow::unattended() const { return values::prefix_equals(createorreorg, "NOGUI_"); }

void qvReorgWindow::okbutton_Click() {
  // The prefix is tested at the start of the mode, so "NOGUI_REO" matches neither branch here;
  // run_unattended handles those modes.
  if (values::prefix_equals(createorreorg, "REO"))
    ExecReorg();
  else if (values::prefix_equals(createorreorg, "CRE"))
    ExecCreate();
  // Carries out a close that closeEvent put off while the run was using this window.
  if (close_pending_) ReleaseAll();
}

void qvReorgWindow::cancelbutton_Click() { ReleaseAll(); }

void qvReorgWindow::ReleaseAll() {
  // A second call, for example Cancel after a close, must not release the form again.
  if (released_) return;
  released_ = true;
  remove_logs();  // the window is gone for the routing at once
  desktop::release_form(this);
  desktop::clear_events();
}

void qvReorgWindow::closeEvent(QCloseEvent* event) {
  event->ignore();  // released below, not merely closed
  if (state_ == State::running) {
    close_pending_ = true;  // the path runs on this window until it returns
    return;
  }
  desktop::dispatch([this] { ReleaseAll(); });
}

void qvReorgWindow::log(const std::string& text) { qv_rmsgw(text); }

void qvReorgWindow::refuse(const std::string& caption_id) {
  messagetext->setText(QString::fromStdString(reorgText(language, caption_id)));
  // Execute stays disabled after a refusal, so another attempt needs a new window.
  okbutton->setEnabled(false);
  cancelbutton->setEnabled(true);
  state_ = State::refused;
  g_exit_status = desktop::status::kRefused;
}

void qvReorgWindow::start(const std::string& caption) {
  okbutton->setEnabled(false);
  cancelbutton->setEnabled(false);
  messagetext->setText(QString::fromStdString(caption));
  // The state is set before events are processed, so a close delivered from here on is put off
  // rather than releasing the window in mid-run. Processing them paints the caption before the
  // steps occupy the thread.
  state_ = State::running;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void qvReorgWindow::finish(const std::string& caption_id) {
  messagetext->setText(QString::fromStdString(reorgText(language, caption_id)));
  cancelbutton->setEnabled(true);
  cancelbutton->setText("Exit");
  state_ = State::done;
  g_exit_status = desktop::status::kDone;
}

void qvReorgWindow::ExecReorg() {
  if (!desktop::file_exists("REORGPGM.GEN")) {
    log(reorg_line(language, ReorgLine::no_reorganisation));
    return refuse("reorgFail");
  }
  if (!CheckNeededFiles()) return refuse("reorgFail");
  start(reorg_line(language, ReorgLine::reorganising));
  // The copies are taken before any step runs, because the originals are erased at the end of a
  // successful run.
  if (desktop::file_exists("REORGTBL.QSD")) desktop::guard([] { desktop::copy_file("REORGTBL.QSD", "REORGTBL.exp"); });
  if (desktop::file_exists("REORGPGM.GEN")) desktop::guard([] { desktop::copy_file("REORGPGM.GEN", "REORGPGM.exp"); });
  reorgtbl();
  // reorgtbl returns nothing; a non-zero status is its only sign of failure, and stopping here
  // leaves the columns and indexes untouched and the description files in place for another run.
  if (shared().qv_reorg_status != 0) return refuse("reorgFail");
  qv_rpgm2();
  reorgrnm();
  reindex();
  // The copy-model request is written before the files that describe the reorganisation
  // go: a run interrupted in between leaves them, and the next run completes.
  SetCopyModel();
  log(reorg_line(language, ReorgLine::deleting_reorganisation_files));
  desktop::guard([] { desktop::erase_file("REORGTBL.QSD"); });
  desktop::guard([] { desktop::erase_file("REORGPGM.GEN"); });
  finish("reorgOk");
}

void qvReorgWindow::ExecCreate() {
  if (!desktop::file_exists("CREATE.QSD")) {
    log(reorg_line(language, ReorgLine::no_creation));
    return refuse("createFail");
  }
  if (!CheckNeededFiles()) return refuse("createFail");
  start(reorg_line(language, ReorgLine::creating));
  names::programs().run("createdb");
  ::create();  // the creation driver, not QWidget::create
  // Checked before the columns and indexes, which need the tables that the creation makes.
  if (shared().qv_reorg_status != 0) return refuse("createFail");
  add_model_columns();
  tables::close_all();
  indices();
  // A completed creation also drops a waiting reorganisation: without REORGPGM.GEN, ExecReorg
  // refuses at its first test.
  if (desktop::file_exists("REORGTBL.GEN")) {
    desktop::guard([] { desktop::erase_file("REORGTBL.GEN"); });
    desktop::guard([] { desktop::erase_file("REORGPGM.GEN"); });
  }
  SetCopyModel();
  finish("createOk");
}

bool qvReorgWindow::CheckNeededFiles() {
  if (desktop::file_exists("QV_ATT.DBF")) return true;
  log(reorg_line(language, ReorgLine::no_attribute_table));
  return false;
}

void qvReorgWindow::SetCopyModel() { qv_cmdl(shared().qv_mdlnum, shared().qv_mdlwrk); }

void qvReorgWindow::run_unattended() {
  if (values::prefix_equals(createorreorg, "NOGUI_REO"))
    ExecReorg();
  else if (values::prefix_equals(createorreorg, "NOGUI_CRE"))
    ExecCreate();
  std::cout << messagetext->text().toStdString() << std::endl;  // the caption a person would read
  // Replaces the status set by finish or refuse with a plain process result, 0 for a completed run
  // and 1 otherwise. It is read from state_ before ReleaseAll gives the window up.
  g_exit_status = state_ == State::done ? 0 : 1;
  ReleaseAll();
}

void qvreorgw(const std::string& language, const std::string& mode) {
  if (!g_declared) {
    g_declared = true;
    shared().qv_reorg_status = 0;
  }
  QPointer<qvReorgWindow>& window = oqvreorgwindow();
  // A window that is still open is reused as it is, and the language and mode passed in are then
  // ignored.
  if (!window || !desktop::find_form("qvReorgWindow")) window = new qvReorgWindow(language, mode);
  window->show();
  if (window->unattended()) {
    QPointer<qvReorgWindow> w = window;
    // The zero timer fires only once events are processed, so the run begins after the window is
    // shown. With the window as its context, it does not fire if the window is destroyed first.
    QTimer::singleShot(0, w, [w] { desktop::dispatch([w] { w->run_unattended(); }); });
  }
  desktop::read_events();
}

namespace {

// Returns only when the form is gone, even if read_events comes back earlier, so the caller can go
// on knowing that the run is over.
void open_and_wait(const char* mode) {
  qvreorgw(shared().qv_msgl, mode);
  while (desktop::find_form("qvReorgWindow")) desktop::wait_events(std::chrono::milliseconds(20));
}

}  // namespace

void qv_upgrw() { open_and_wait("REO"); }

void QV_CREAW() { open_and_wait("CRE"); }
