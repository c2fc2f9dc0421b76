/*
 * Ties a Qt widget to its form: the filter on the widget sends clicks and Tab to the form's focus
 * gate and offers keys to the KeyPress events before the widget sees them. The control registers
 * with its container on construction, publishes its state as named properties, and takes itself
 * off the form and the container on destruction. Geometry, enabled and visible states are read
 * from the widget, so no second copy can disagree.
 */
#include "platform/forms/control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/forms/container.h"
#include "platform/forms/event_scope.h"
#include "platform/forms/form.h"
#include "platform/forms/key_press.h"

namespace forms {

// Sits on a control's widget and hands the platform's events to the control: clicks and
// Tab go through the form's focus gate; keys raise KeyPress first.
class ControlFilter : public QObject {
 public:
  ControlFilter(Control* control, QObject* parent) : QObject(parent), control_(control) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != control_->widget()) return false;
    Form* form = control_->form();
    if (form == nullptr) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (!control_->TabStop() || control_ == form->ActiveControl()) return false;
        // move_focus() runs before the widget sees the click, and its false becomes true here,
        // which stops the event.
        return !form->move_focus(control_, Qt::MouseFocusReason);
      case QEvent::KeyPress: return key_pressed(*form, static_cast<QKeyEvent&>(*event));
      case QEvent::FocusIn: form->focus_entered(control_); return false;
      default: return false;
    }
  }

 private:
  // True when the key is used up here.
  bool key_pressed(Form& form, QKeyEvent& event) {
    const KeyPress key = key_press(event);
    if (key.code == 0 && event.key() != Qt::Key_Backtab) return false;
    // A KeyPress handler may delete the control, and this filter with it. The QPointer then reads
    // null, and the returns below leave before control_ is touched again.
    QPointer<QWidget> alive(control_->widget());
    if (form.KeyPreview() && !form.raise_event([&] { form.KeyPress(key.code, key.shift); })) return true;
    if (!alive) return true;
    if (!control_->raise_event([&] { control_->KeyPress(key.code, key.shift); })) return true;
    if (!alive) return true;
    // Ctrl+Tab is left to the widget. Shift+Tab may arrive as Key_Backtab or as Key_Tab with
    // Shift, and both walk backward.
    const bool tab = event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ControlModifier);
    if (tab || event.key() == Qt::Key_Backtab) {
      form.tab_to_next(event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier));
      return true;
    }
    return false;
  }

  Control* control_;
};

Control::Control(QWidget* widget, Container* parent, std::string base_class)
    : widget_(widget), parent_(parent), base_class_(std::move(base_class)) {
  // Qt gives the focus on a click only through the gate; Tab is the form's.
  if (widget_->focusPolicy() != Qt::NoFocus) widget_->setFocusPolicy(Qt::TabFocus);
  filter_ = new ControlFilter(this, widget_);
  widget_->installEventFilter(filter_);
  if (parent_ != nullptr) parent_->adopt(this);
  properties_.declare(
      "Name", [this] { return Variant(name_); }, [this](const Variant& v) { SetName(to_text(v)); });
  // With no setter, Properties::set() raises the read-only error for this name.
  properties_.declare(
      "BaseClass", [this] { return Variant(base_class_); }, nullptr);
  properties_.declare(
      "TabIndex", [this] { return Variant(double(tab_index_)); }, [this](const Variant& v) { tab_index_ = to_int(v); });
  properties_.declare(
      "Enabled", [this] { return Variant(Enabled()); }, [this](const Variant& v) { SetEnabled(to_bool(v)); });
  properties_.declare(
      "Visible", [this] { return Variant(Visible()); }, [this](const Variant& v) { SetVisible(to_bool(v)); });
  properties_.declare(
      "Left", [this] { return Variant(double(Left())); }, [this](const Variant& v) { SetLeft(to_int(v)); });
  properties_.declare(
      "Top", [this] { return Variant(double(Top())); }, [this](const Variant& v) { SetTop(to_int(v)); });
  properties_.declare(
      "Width", [this] { return Variant(double(Width())); }, [this](const Variant& v) { SetWidth(to_int(v)); });
  properties_.declare(
      "Height", [this] { return Variant(double(Height())); }, [this](const Variant& v) { SetHeight(to_int(v)); });
}

Control::~Control() {
  // The widget outlives this part of the object for a while; its events no longer reach it.
  widget_->removeEventFilter(filter_);
  // Deleted by hand though the widget is its parent: left to the widget, it would outlive the
  // control that control_ points to.
  delete filter_;
  // form() goes through parent_, and the form clears focused_ if it names this control, so
  // ActiveControl() cannot return a deleted one.
  if (Form* f = form()) f->control_forgotten(this);
  if (parent_ != nullptr) parent_->forget(this);
}

Form* Control::form() const { return parent_ != nullptr ? parent_->form() : nullptr; }

void Control::SetName(std::string name) {
  name_ = std::move(name);
  widget_->setObjectName(QString::fromStdString(name_));
}

// A disabled ancestor makes this false even after SetEnabled(true).
bool Control::Enabled() const { return widget_->isEnabled(); }
void Control::SetEnabled(bool on) { widget_->setEnabled(on); }
// Uses isHidden() because isVisible() is false for everything on a window not yet shown.
bool Control::Visible() const { return !widget_->isHidden(); }
void Control::SetVisible(bool on) { widget_->setVisible(on); }
int Control::Left() const { return widget_->x(); }
int Control::Top() const { return widget_->y(); }
int Control::Width() const { return widget_->width(); }
int Control::Height() const { return widget_->height(); }
void Control::SetLeft(int left) { widget_->move(left, widget_->y()); }
void Control::SetTop(int top) { widget_->move(widget_->x(), top); }
void Control::SetWidth(int width) { widget_->resize(width, widget_->height()); }
void Control::SetHeight(int height) { widget_->resize(widget_->width(), height); }

void Control::SetFocus() {
  if (Form* f = form()) f->move_focus(this);
}

// Goes by the form's record, not Qt's focus, so it stays true while another window is active.
bool Control::HasFocus() const {
  const Form* f = form();
  return f != nullptr && f->ActiveControl() == this;
}

void Control::user_changed() {
  raise_event([this] { InteractiveChange(); });
}

// Passes this control's own flag, so NoDefault() on the form or another control does not refuse
// this event.
bool Control::run_guarded(const std::function<void()>& event) { return run_event(no_default_, event); }

}  // namespace forms
