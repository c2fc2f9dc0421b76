// A form: a window of controls with the platform's life cycle and its focus gate.
//
// The focus gate: every focus change that a click, the Tab key or code asks for goes
// through move_focus(), which asks the control losing the focus (Valid) and the one
// getting it (When), runs LostFocus of the one (which may refuse: the focus stays) and
// GotFocus of the other, and only then lets Qt move the focus, unless GotFocus refused
// it. Qt never moves the focus between a form's controls by itself: a click that the
// gate refuses does not reach the control.
// A GotFocus that moves the focus elsewhere itself (a validation failed and sent it back)
// wins: the control it was asked for does not take it.
// Controls on a page of a page frame (Control::tab_container) are on the form's Tab walk
// in the frame's place, and take the focus only while their page shows.
// Controls inside a host (the cell controls of a grid, Container::host) move the focus
// among themselves and their host without asking the host; the host's When runs before
// the control's when the focus comes from outside it, its Valid after the control's when
// the focus leaves it.
//
// Life cycle: create<F>() makes the form, runs every control's Init in list order, then
// the form's Init. Show() shows it; the first show puts the first focus through
// SetFocus() once. Release() runs Destroy and deletes the form once control returns to
// the event loop; closing the window with its close box runs QueryUnload, which refuses
// the close with NoDefault().
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/container.h"
#include "platform/forms/members.h"

namespace forms {

class Form : public QWidget, public Container {
 public:
  // A form is a window of its own that stays over its parent: the main window unless
  // another is given.
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  Form* form() override { return this; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  std::string Caption() const;
  void SetCaption(const std::string& caption);

  // Runs the controls' Init and then the form's. REQUIRES: called once, by create().
  void Create();
  // Shows the window (the first time, SetFocus() follows).
  void Show();
  void Hide();
  // Runs every control's Refresh, in list order.
  void Refresh();
  // Runs Destroy and deletes the form once control returns to the event loop; it is no
  // longer among the open forms at once. A second call does nothing.
  void Release();
  bool Released() const { return released_; }

  // The events of the form (the generated form overrides them).
  virtual void Init() {}
  virtual void Activate() {}
  // A resize by the user, never one that the program or a layout made.
  virtual void Resize() {}
  // The close box was pressed: NoDefault() keeps the form open, otherwise it is released.
  virtual void QueryUnload() {}
  virtual void Destroy() {}
  // With KeyPreview, runs before the control's KeyPress; NoDefault() swallows the key.
  virtual void KeyPress(int key_code, int shift) { (void)key_code, (void)shift; }
  // The platform's SetFocus of a form: the first control in tab order that can take it.
  virtual void SetFocus();
  virtual bool KeyPreview() const { return false; }
  void NoDefault() { no_default_ = true; }

  // The focus gate (above). Answers true when the control has the focus afterwards by
  // this request. The reason is Qt's (a text field entered by Tab selects its text).
  bool move_focus(Control* target, Qt::FocusReason reason = Qt::OtherFocusReason);
  // The platform's Tab (forward) and Shift+Tab: the next control in TabIndex order that
  // is a tab stop, enabled and visible, wrapping round; through the gate. The controls of
  // a page frame's active page stand in the frame's place (see TabWalk).
  void tab_to_next(bool forward);
  // The table workspace of the form: the one current when the form was made, unless it
  // is given another. It becomes current whenever the form becomes the active one.
  int Workspace() const { return workspace_; }
  void SetWorkspace(int workspace);

  // The control that holds the form's focus; nullptr for none.
  Control* ActiveControl() const { return focused_; }

  Properties& properties() { return properties_; }
  Methods& methods() { return methods_; }
  const Properties& properties() const { return properties_; }
  const Methods& methods() const { return methods_; }

  // Runs a form event for the platform (see Control::raise_event).
  bool raise_event(const std::function<void()>& event);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class Control;
  friend class ControlFilter;
  bool can_take_focus(const Control* control) const;
  void focus_entered(Control* control);
  void control_forgotten(Control* control);

  std::string name_;
  int workspace_;
  Properties properties_;
  Methods methods_;
  Control* focused_ = nullptr;
  bool in_gate_ = false;
  bool created_ = false;
  bool shown_once_ = false;
  bool released_ = false;
  bool no_default_ = false;
};

// Makes a form of class F and runs its Init sequence.
template <class F, class... Args>
F* create(Args&&... args) {
  F* form = new F(std::forward<Args>(args)...);
  form->Create();
  return form;
}

// The open forms, oldest first (a released form is not among them).
std::vector<Form*> open_forms();
// The active form: the one last activated (or shown); nullptr when none is open.
Form* active_form();

}  // namespace forms
