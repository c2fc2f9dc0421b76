// The status toolbar: the application's one status line, a toolbar docked along the bottom
// of the main window holding a two-panel status bar, panel 1 the current mode's name and
// panel 2 the current message. The shared variable qvtb holds the one instance.
#pragma once

#include <QToolBar>
#include <string>

#include "runtime/qvocx/cqvstatus.h"

class QVToolBar : public QToolBar {
  Q_OBJECT

 public:
  // Dock positions of the runtime.
  static constexpr int kUndocked = -1;
  static constexpr int kDockTop = 0;
  static constexpr int kDockLeft = 1;
  static constexpr int kDockRight = 2;
  static constexpr int kDockBottom = 3;

  // Creates the toolbar in the main window, docked at the bottom with its status bar
  // (Init), and hidden until shown.
  QVToolBar();

  // Mode code whose display name panel 1 shows ("INS", "UPD", "DLT", "DSP" or empty).
  std::string qv_mode;
  // The user can neither close, resize nor move the toolbar.
  static constexpr bool ControlBox = false;
  static constexpr bool Sizable = false;
  static constexpr bool Movable = false;

  cqvstatus* const qvsb;

  // Sets panel 2's text; the icon is not shown.
  void SetIconText(const std::string& text, const std::string& icon);
  // Docks the toolbar at the bottom and stretches the status bar over the main window.
  void Init();
  // Runs after every completed dock: docks the toolbar at the bottom again when it is
  // docked anywhere else.
  void AfterDock();
  // Panel 1 becomes a blank followed by IdiomMode of qv_mode.
  void RefreshMode();
  // Greys panel 1 (its text stays); ShowMode enables it again.
  void HideMode();
  void ShowMode();
  // Hides or shows the whole toolbar; a hidden toolbar keeps its panels' texts.
  void HideSB();
  void ShowSB();
  // Empties the message panel.
  void Clear();
  std::string GetMessageValue() const;
  // Sets the message panel's text exactly as given.
  void SetMessageValue(const std::string& text);
  void ClearMessageValue();

  // Docks the toolbar at a dock position, then runs AfterDock as after any dock.
  void Dock(int position);
  // Takes the toolbar out of the main window for good; it is deleted once control returns
  // to the event loop and docks nowhere again.
  void Release();
  // False while the toolbar is hidden (whether or not the main window shows).
  bool Visible() const { return !isHidden(); }
  // While on, the toolbar is not painted again.
  void SetLockScreen(bool on) { setUpdatesEnabled(!on); }
  bool LockScreen() const { return !updatesEnabled(); }

 protected:
  bool event(QEvent* event) override;

 private:
  void redock_later();
  bool redock_queued_ = false;
  bool released_ = false;
};

// The shared variable qvtb: the status toolbar, or nullptr while none exists.
QVToolBar* qvtb();
// Creates a status toolbar into qvtb (releasing one that is there) and returns it.
QVToolBar* create_qvtb();
// Releases the status toolbar; qvtb() is nullptr afterwards.
void release_qvtb();
