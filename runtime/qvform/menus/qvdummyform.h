// The launcher: runs one named procedure of a named program with a table workspace of its
// own and under an event loop of its own. The forms that the procedure opens (and those
// they open) belong to that workspace; once none of them is left, the launcher ends its
// loop, closes the workspace and puts the default system menu bar back.
//
//   QvDummyForm launcher;
//   launcher.Init("main", "orders");
//   launcher.Show();  // returns when the launcher is released
#pragma once

#include <QTimer>
#include <string>

#include "platform/desktop/event_loop.h"

class QvDummyForm {
 public:
  QvDummyForm();
  ~QvDummyForm();
  QvDummyForm(const QvDummyForm&) = delete;
  QvDummyForm& operator=(const QvDummyForm&) = delete;

  int qvcallcount = 1;  // how many more times the procedure runs
  std::string qvcall;
  std::string qvcallsource;

  void Init(const std::string& procedure, const std::string& program);
  // Opens the workspace and reads events in the launcher's own loop: the first focus
  // comes at once, the next one when no window of the workspace is left. Returns once
  // the launcher is released, with the workspace that was current before made current.
  void Show();
  // While qvcallcount is above 0, runs the procedure (without arguments) and counts it;
  // when it is 0, releases the launcher. Either name empty: the launcher says so, runs
  // nothing and releases itself.
  void GotFocus();
  // Ends the launcher's loop and puts the default system menu bar back.
  void ReleaseAll();

  bool Released() const { return released_; }
  // The launcher's workspace; 0 before Show().
  int Workspace() const { return workspace_; }

 private:
  // True while a form of the workspace is open.
  bool has_windows() const;
  void watch();

  desktop::OwnedLoop loop_;
  QTimer watch_;
  int workspace_ = 0;
  bool released_ = false;
};

// The message of a launcher that has no procedure to run.
inline constexpr const char* kLauncherEmpty = "QError: QvCall or QvCallSource empty - could not start";
