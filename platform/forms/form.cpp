#include "platform/forms/form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

#include "platform/desktop/main_window.h"
#include "platform/forms/control.h"
#include "platform/forms/event_scope.h"
#include "platform/forms/tab_walk.h"
#include "platform/tables/tables.h"

namespace forms {
namespace {

// Open forms, oldest first; the active one is remembered apart.
std::vector<Form*>& registry() {
  static std::vector<Form*> forms;
  return forms;
}
Form* g_active = nullptr;

// The active form changes: its table workspace becomes current.
void make_active(Form* form) {
  g_active = form;
  if (form && tables::workspace_open(form->Workspace())) tables::set_workspace(form->Workspace());
}

}  // namespace

// A window of its own that the window system keeps above the window that owns it (the main
// window, whose menu bar serves the form), with the buttons of an ordinary window.
Form::Form(QWidget* parent)
    : QWidget(parent != nullptr ? parent : &desktop::main_window(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                  Qt::WindowCloseButtonHint),
      Container(this),
      workspace_(tables::workspace()) {
  registry().push_back(this);
  properties_.declare(
      "Name", [this] { return Variant(name_); }, [this](const Variant& v) { SetName(to_text(v)); });
  properties_.declare(
      "Caption", [this] { return Variant(Caption()); }, [this](const Variant& v) { SetCaption(to_text(v)); });
}

Form::~Form() {
  delete_controls();
  auto& forms = registry();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (g_active == this) make_active(forms.empty() ? nullptr : forms.back());
}

void Form::SetWorkspace(int workspace) {
  workspace_ = workspace;
  if (g_active == this) make_active(this);
}

void Form::SetName(std::string name) {
  name_ = std::move(name);
  setObjectName(QString::fromStdString(name_));
}

std::string Form::Caption() const { return windowTitle().toStdString(); }
void Form::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void Form::Create() {
  if (created_) return;
  created_ = true;
  const std::vector<Control*> controls = Controls();
  for (Control* c : controls) c->raise_event([c] { c->Init(); });
  raise_event([this] { Init(); });
}

void Form::Show() {
  if (released_) return;
  make_active(this);
  show();
  if (!shown_once_) {
    shown_once_ = true;
    // Holds Qt's focus on the window itself until the first SetFocus places it.
    QWidget::setFocus(Qt::OtherFocusReason);
    raise_event([this] { SetFocus(); });
  }
}

void Form::Hide() { hide(); }

void Form::Refresh() {
  const std::vector<Control*> controls = Controls();
  for (Control* c : controls) c->raise_event([c] { c->Refresh(); });
  update();
}

void Form::Release() {
  if (released_) return;
  released_ = true;
  raise_event([this] { Destroy(); });
  auto& forms = registry();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (g_active == this) make_active(forms.empty() ? nullptr : forms.back());
  hide();
  deleteLater();
}

void Form::SetFocus() {
  const TabWalk walk(*this);
  for (Control* c : walk.controls())
    if (can_take_focus(c) && move_focus(c)) return;
}

bool Form::can_take_focus(const Control* c) const {
  if (!c->TabStop() || !c->widget()->isEnabled() || c->widget()->isHidden()) return false;
  // A control inside another (on a page of a page frame) only while that one shows.
  for (const Control* holder = dynamic_cast<const Control*>(c->parent()); holder != nullptr;
       holder = dynamic_cast<const Control*>(holder->parent()))
    if (holder->widget()->isHidden()) return false;
  return true;
}

namespace {

// The control that holds c inside it (a grid for its cell controls); nullptr for none.
Control* host_of(const Control* c) { return c != nullptr && c->parent() != nullptr ? c->parent()->host() : nullptr; }

}  // namespace

bool Form::move_focus(Control* target, Qt::FocusReason reason) {
  if (target == nullptr || released_ || !can_take_focus(target)) return false;
  if (target == focused_) {
    in_gate_ = true;
    target->widget()->setFocus(Qt::OtherFocusReason);
    in_gate_ = false;
    return true;
  }
  Control* old = focused_;
  // Moves between a host and the controls inside it stay within the host: the host is
  // asked (Valid, When) only when the focus leaves it or comes to it from outside.
  Control* old_host = host_of(old);
  Control* target_host = host_of(target);
  const bool into_own_cell = old != nullptr && old == target_host;
  const bool back_to_host = old_host != nullptr && target == old_host;
  Control* leaving = old_host != nullptr && old_host != target_host && !back_to_host ? old_host : nullptr;
  Control* entering = target_host != nullptr && target_host != old && target_host != old_host ? target_host : nullptr;
  if (old != nullptr && !into_own_cell) {
    bool valid = true;
    old->raise_event([&] { valid = old->Valid(); });
    if (!valid) return false;
  }
  if (leaving != nullptr) {
    bool valid = true;
    leaving->raise_event([&] { valid = leaving->Valid(); });
    if (!valid) return false;
  }
  if (entering != nullptr) {
    bool when = true;
    entering->raise_event([&] { when = entering->When(); });
    if (!when) return false;
  }
  if (!back_to_host) {
    bool when = true;
    target->raise_event([&] { when = target->When(); });
    if (!when) return false;
  }
  if (old != nullptr && old == focused_) {
    focused_ = nullptr;
    // A LostFocus that refuses keeps the focus where it is: a field that cannot be left.
    if (!into_own_cell && !old->raise_event([old] { old->LostFocus(); })) {
      focused_ = old;
      in_gate_ = true;
      old->widget()->setFocus(Qt::OtherFocusReason);
      in_gate_ = false;
      return false;
    }
    if (leaving != nullptr) leaving->raise_event([leaving] { leaving->LostFocus(); });
  }
  // GotFocus may refuse (a validation failed and moved the focus elsewhere itself), or
  // release the form.
  QPointer<QWidget> alive(target->widget());
  if (entering != nullptr && !entering->raise_event([entering] { entering->GotFocus(); })) return false;
  if (!back_to_host && !target->raise_event([target] { target->GotFocus(); })) return false;
  if (!alive || released_) return false;
  // The GotFocus put the focus on another control itself.
  if (focused_ != nullptr && focused_ != target) return false;
  focused_ = target;
  in_gate_ = true;
  target->widget()->setFocus(reason);
  in_gate_ = false;
  return true;
}

void Form::tab_to_next(bool forward) {
  const TabWalk walk(*this);
  const std::vector<Control*>& order = walk.controls();
  if (order.empty()) return;
  // From a control inside a host (a grid's cell), the walk goes on from the host.
  Control* from = host_of(focused_) != nullptr ? host_of(focused_) : focused_;
  const int n = static_cast<int>(order.size());
  int i = walk.start_of(from, forward);
  for (int step = 0; step < n; ++step) {
    i = ((forward ? i + 1 : i - 1) % n + n) % n;
    Control* c = order[static_cast<std::size_t>(i)];
    if (c == from) return;
    if (can_take_focus(c)) {
      move_focus(c, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

bool Form::raise_event(const std::function<void()>& event) { return run_event(no_default_, event); }

void Form::focus_entered(Control* control) {
  if (in_gate_ || control == focused_) return;
  // Qt moved the focus by itself (the window was activated): put it back where the form
  // has it.
  if (focused_ != nullptr)
    focused_->widget()->setFocus(Qt::OtherFocusReason);
  else
    QWidget::setFocus(Qt::OtherFocusReason);
}

void Form::control_forgotten(Control* control) {
  if (focused_ == control) focused_ = nullptr;
}

void Form::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (released_) return;
  if (raise_event([this] { QueryUnload(); })) Release();
}

void Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (shown_once_ && event->spontaneous() && event->oldSize().isValid() && event->oldSize() != event->size())
    raise_event([this] { Resize(); });
}

void Form::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !released_) {
    make_active(this);
    raise_event([this] { Activate(); });
  }
}

std::vector<Form*> open_forms() { return registry(); }

Form* active_form() { return g_active; }

}  // namespace forms
