// A control of a form: a Qt widget with the platform's event model.
//
// Control is a mixin beside the widget class it is built on (class CQVLabel : public
// QLabel, public forms::Control). It gives the platform's properties (Name, TabIndex,
// BaseClass, Enabled, Visible, the geometry, Value and ReadOnly where the control has
// them), properties and methods by name, and the events that the form raises: When and
// Valid decide whether the focus may come or go; GotFocus, LostFocus, KeyPress and
// InteractiveChange run around the platform's own handling, which a handler refuses by
// calling NoDefault().
//
// The form owns the focus: a click or a Tab never moves it behind the form's back (see
// Form::move_focus).
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/members.h"
#include "platform/forms/variant.h"

class QObject;
class QWidget;

namespace forms {

class Container;
class Form;

class Control {
 public:
  // Places the control last in the container's list of controls, with the next free
  // tab index. widget is the control's own widget (this, as its Qt base).
  Control(QWidget* widget, Container* parent, std::string base_class);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget* widget() const { return widget_; }
  Container* parent() const { return parent_; }
  // The form the control is on; nullptr once the form is gone.
  Form* form() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  // The platform's class the control is built on ("Label", "Textbox", "Commandbutton").
  const std::string& BaseClass() const { return base_class_; }
  int TabIndex() const { return tab_index_; }
  void SetTabIndex(int index) { tab_index_ = index; }
  // Whether the control stops the platform's Tab key; labels, shapes and timers do not.
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool on) { tab_stop_ = on; }

  bool Enabled() const;
  void SetEnabled(bool on);
  // As set on the control, whether or not its form is showing.
  bool Visible() const;
  void SetVisible(bool on);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);

  // Controls with a value (text boxes and the like) answer true and give it.
  virtual bool HasValue() const { return false; }
  virtual Variant Value() const { return {}; }
  virtual void SetValue(const Variant&) {}
  virtual bool HasReadOnly() const { return false; }
  virtual bool ReadOnly() const { return false; }

  // Moves the focus to the control through its form's focus gate (When and GotFocus run).
  // Controls that cannot take the focus answer it with nothing.
  virtual void SetFocus();
  // True while the control holds the focus of its form.
  bool HasFocus() const;

  // Repaints the control; the runtime's classes add what their refresh does.
  virtual void Refresh() {}
  // Raised when the control is created, in list order, before the form's Init.
  virtual void Init() {}
  // The events. When answers whether the control may get the focus; Valid whether the
  // focus may leave it. The others run before (KeyPress, GotFocus) or after (LostFocus,
  // InteractiveChange) the platform's own handling; NoDefault() inside one refuses it.
  virtual bool When() { return true; }
  virtual bool Valid() { return true; }
  virtual void GotFocus() {}
  virtual void LostFocus() {}
  virtual void KeyPress(int key_code, int shift) { (void)key_code, (void)shift; }
  virtual void InteractiveChange() {}
  virtual void ProgrammaticChange() {}
  // Refuses the platform's own handling of the event in progress.
  void NoDefault() { no_default_ = true; }

  // Raises an event for the platform: runs it inside desktop::dispatch (an error goes to
  // the error handler, never across Qt) and answers whether the default may go on.
  template <class F>
  bool raise_event(F&& event);

  // Containers (page frames, pages) answer with themselves.
  virtual Container* as_container() { return nullptr; }
  // A control that holds controls of its own on the form's Tab walk (a page frame) answers
  // the container whose controls the walk goes through in its place (the frame's active
  // page), in their TabIndex order; nullptr for the others.
  virtual Container* tab_container() const { return nullptr; }

  Properties& properties() { return properties_; }
  const Properties& properties() const { return properties_; }
  Methods& methods() { return methods_; }
  const Methods& methods() const { return methods_; }
  // A property by name; std::nullopt when the control declares none of that name.
  std::optional<Variant> get_property(std::string_view name) const { return properties_.get(name); }
  void set_property(std::string_view name, const Variant& value) { properties_.set(name, value); }

 protected:
  // Called by the control's widget class when the user changed its value (a keystroke,
  // a paste): raises InteractiveChange.
  void user_changed();

 private:
  friend class Container;
  bool run_guarded(const std::function<void()>& event);

  QWidget* widget_;
  QObject* filter_ = nullptr;
  Container* parent_;
  std::string name_;
  std::string base_class_;
  int tab_index_ = 0;
  bool tab_stop_ = true;
  bool no_default_ = false;
  Properties properties_;
  Methods methods_;
};

template <class F>
bool Control::raise_event(F&& event) {
  return run_guarded(std::function<void()>(std::forward<F>(event)));
}

}  // namespace forms
