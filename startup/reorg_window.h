// The reorganisation window: a status caption, the progress log, and the Execute and
// Cancel buttons. In mode "REO" Execute brings the database to the current model; in mode
// "CRE" it creates the database. The modes "NOGUI_REO" and "NOGUI_CRE" run their path at
// once, unattended, echo every log line on standard output, and close by themselves.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "datastore/protocol.h"
#include "startup/reorg_log.h"

class QLabel;
class QListWidget;
class QPushButton;

class qvReorgWindow : public QWidget, private LockWaitWatcher {
  Q_OBJECT

 public:
  enum class State { ready, running, refused, done };

  qvReorgWindow(const std::string& language, const std::string& mode);
  ~qvReorgWindow() override;

  std::string language;
  std::string createorreorg;
  QLabel* messagetext;
  QListWidget* output;
  QPushButton* okbutton;
  QPushButton* cancelbutton;

  void okbutton_Click();
  void cancelbutton_Click();
  void ReleaseAll();
  void ExecReorg();
  void ExecCreate();
  bool CheckNeededFiles();
  void SetCopyModel();

  State state() const { return state_; }
  bool unattended() const;
  // Runs the path of an unattended mode, then releases the window.
  void run_unattended();

 protected:
  // The window's Destroy; while a path runs, the window closes once the path has ended.
  void closeEvent(QCloseEvent* event) override;

 private:
  void log(const std::string& text);
  void refuse(const std::string& caption_id);
  void start(const std::string& caption);
  void finish(const std::string& caption_id);

  // The logs installed while the window is open: its list, and in an unattended mode the
  // echo on standard output; with them the sign of a lock wait.
  void install_logs();
  void remove_logs();
  // Shows, beside the buttons, that the run waits for a lock, and takes it away again;
  // unattended, also once on standard error.
  void lock_wait(bool waiting) override;

  State state_ = State::ready;
  bool released_ = false;
  bool close_pending_ = false;
  QLabel* lock_wait_text_;
  std::unique_ptr<ReorgLog> log_;
  EchoLog echo_;
};

// The one reorganisation window, while it exists.
QPointer<qvReorgWindow>& oqvreorgwindow();

// Opens the window in the language and mode (or shows the one that exists) and returns
// when its event loop ends.
void qvreorgw(const std::string& language, const std::string& mode);
// The reorganise option of the menu: the window in mode "REO", then waits while it exists.
void qv_upgrw();
// The create option of the menu: the window in mode "CRE", then waits while it exists.
void QV_CREAW();

// The outcome of the last reorganisation window: 1 when its path was refused (or, unattended,
// did not complete), otherwise 0.
int reorg_exit_status();
