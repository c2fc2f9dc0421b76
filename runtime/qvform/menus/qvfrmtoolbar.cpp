/*
 * Builds a docked toolbar whose members sit in one strip widget and are listed in order in
 * members_. AddStart decides through qv_load whether the following Add and AddSeparator calls make
 * members or do nothing, and AddEnd turns painting back on. A click on a QVToolBarButton climbs
 * the parent widgets to its toolbar and runs the handler named there with the button's own text.
 */
#include "runtime/qvform/menus/qvfrmtoolbar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>

#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/names/names.h"
#include "platform/values/text.h"
#include "runtime/qvocx/ismouseout.h"
#include "runtime/qvocx/qvtoolbutton.h"

namespace {

constexpr const char* kInvisible = "qv_invisible";

// The toolbar that holds a button (its strip's parent); nullptr for a button on none.
QVFrmToolBar* toolbar_of(QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* bar = dynamic_cast<QVFrmToolBar*>(w)) return bar;
  return nullptr;
}

}  // namespace

QVFrmToolBar::QVFrmToolBar() : strip_(new QWidget), layout_(new QHBoxLayout(strip_)) {
  layout_->setContentsMargins(2, 1, 2, 1);
  layout_->setSpacing(1);
  // The stretch stays the last layout entry and pushes the members to the left; adopt relies on it
  // being there.
  layout_->addStretch(1);
  addWidget(strip_);
  setMovable(false);
  setWindowTitle(QString::fromStdString(desktop::main_window().caption()));
  forms::Properties& p = properties_;
  p.bind("qv_level", qv_level);
  p.bind("qv_ctrl_modif", qv_ctrl_modif);
  p.bind("qv_field_saved", qv_field_saved);
  p.bind("qv_noacc_cond", qv_noacc_cond);
  p.bind("qv_container_ctrl", qv_container_ctrl);
  p.bind("qvobjorder", qvobjorder);
  p.bind("qv_b_prg", qv_b_prg);
  p.bind("qv_load", qv_load);
  // Writing either name through the properties goes through Init with the other name kept, so it
  // also updates the strip, docks the toolbar and shows it. Assigning the field directly does none
  // of this.
  p.declare(
      "qv_tbar_hndlr", [this] { return forms::Variant(qv_tbar_hndlr); },
      [this](const forms::Variant& v) { Init(forms::to_text(v), qv_tbar_prg); });
  p.declare(
      "qv_tbar_prg", [this] { return forms::Variant(qv_tbar_prg); },
      [this](const forms::Variant& v) { Init(qv_tbar_hndlr, forms::to_text(v)); });
}

QVFrmToolBar::~QVFrmToolBar() = default;

void QVFrmToolBar::Init(const std::string& handler, const std::string& program) {
  qv_tbar_hndlr = handler;
  qv_tbar_prg = program;
  // The picture buttons' hot areas read the names from the widget that holds them.
  strip_->setProperty("qv_tbar_hndlr", QString::fromStdString(handler));
  strip_->setProperty("qv_tbar_prg", QString::fromStdString(program));
  ismouseout::add_to_main_window();
  desktop::main_window().addToolBar(Qt::TopToolBarArea, this);
  show();
}

void QVFrmToolBar::Disable() {
  Clear();
  hide();
}

void QVFrmToolBar::EnableButtons() {
  for (auto& [name, widget] : members_) widget->setVisible(true);
}

// Hides the members instead of greying them; whether each one is enabled does not change.
void QVFrmToolBar::DisableButtons() {
  for (auto& [name, widget] : members_) widget->setVisible(false);
}

void QVFrmToolBar::Clear() {
  DisableButtons();
  RemoveAll();
}

void QVFrmToolBar::AddStart(const std::string& program) {
  // Painting stays off until AddEnd, so every AddStart needs its AddEnd, even when the buttons are
  // kept.
  setUpdatesEnabled(false);
  // Blanks around the names are ignored but case is not: " orders " matches "orders", while
  // "ORDERS" causes a rebuild.
  if (values::alltrim(qv_b_prg) != values::alltrim(program)) {
    RemoveAll();
    qv_load = true;
    qv_b_prg = program;
  } else {
    qv_load = false;
  }
}

void QVFrmToolBar::AddEnd() { setUpdatesEnabled(true); }

void QVFrmToolBar::RemoveAll() {
  // Runs from the back, so erasing entry i does not shift the entries still to be visited.
  for (std::size_t i = members_.size(); i-- > 0;) {
    if (members_[i].first == kInvisible) continue;
    QWidget* gone = members_[i].second;
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
    layout_->removeWidget(gone);
    delete gone;
  }
  update();
  // The loop deleted everything without the reserved name, so a member found here already carries
  // it.
  if (members_.empty()) return;
  auto& [name, widget] = members_.front();
  if (auto* button = dynamic_cast<qvtoolbutton*>(widget))
    button->SetDisabled();
  else
    widget->setVisible(false);
  // name refers to the entry inside members_, so this changes the stored name, which the next
  // RemoveAll tests.
  name = kInvisible;
  widget->setObjectName(kInvisible);
}

void QVFrmToolBar::adopt(const std::string& name, QWidget* widget) {
  widget->setObjectName(QString::fromStdString(name));
  // With two members and the stretch the count is 3, so the new widget goes in at index 2, after
  // both members.
  layout_->insertWidget(layout_->count() - 1, widget);  // before the closing stretch
  members_.emplace_back(name, widget);
}

void QVFrmToolBar::Add(const std::string& name, const std::string& picture, const std::string& tooltip,
                       bool enabled, const std::string& target) {
  // The toolbar still holds this program's buttons, so adding them again would double them.
  if (!qv_load) return;
  auto* button = new qvtoolbutton(strip_);
  adopt(name, button);
  // Comes after adopt, so the button already has its name and its place in the strip.
  button->Init(picture, tooltip, enabled, target);
  button->SetVisible(true);
}

void QVFrmToolBar::AddSeparator(const std::string& name) {
  if (!qv_load) return;
  adopt(name, new QVSeparator(strip_));
}

void QVFrmToolBar::ClearOtherToolBars() {
  setUpdatesEnabled(false);
  for (QToolBar* bar : desktop::main_window().findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    auto* other = dynamic_cast<QVFrmToolBar*>(bar);
    if (!other || other == this) continue;
    // The comparison must ignore case, because Class() answers "QVFrmToolBar". Subclasses are
    // found only if their class name begins the same way.
    if (!values::istarts_with(other->Class(), "QvFrmToolBar")) continue;
    if (values::iequals(other->Name(), Name())) continue;
    other->hide();
    // The search ends at the first match even if that toolbar was hidden already.
    break;
  }
  setUpdatesEnabled(true);
}

std::vector<std::string> QVFrmToolBar::member_names() const {
  std::vector<std::string> names;
  for (const auto& [name, widget] : members_) names.push_back(name);
  return names;
}

QWidget* QVFrmToolBar::member(const std::string& name) const {
  // When a name was added twice, the earlier member is returned.
  for (const auto& [n, widget] : members_)
    if (n == name) return widget;
  return nullptr;
}

QVSeparator::QVSeparator(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::VLine);
  setFrameShadow(QFrame::Sunken);
  setFixedWidth(8);
  setVisible(true);
}

QVToolBarButton::QVToolBarButton(QWidget* parent) : QPushButton(parent) {
  setFixedSize(22, 22);
  setVisible(false);
  // The click goes through desktop::dispatch, so the handler runs as an event of the application.
  QObject::connect(this, &QPushButton::clicked, this, [this] { desktop::dispatch([this] { Click(); }); });
}

void QVToolBarButton::Init(const std::string& picture, const std::string& tooltip, bool enabled,
                           const std::string& target) {
  // The empty name makes Set keep the current object name.
  Set("", picture, tooltip, enabled, target);
}

void QVToolBarButton::Set(const std::string& name, const std::string& picture, const std::string& tooltip,
                          bool enabled, const std::string& target) {
  if (!name.empty()) setObjectName(QString::fromStdString(name));
  setIcon(picture.empty() ? QIcon() : QIcon(QPixmap(QString::fromStdString(picture))));
  setToolTip(QString::fromStdString(tooltip));
  setEnabled(enabled);
  setText(QString());
  qv_torun = target;
}

void QVToolBarButton::Click() {
  // Qt sends no click from a disabled button, but Click can also be called directly.
  if (!isEnabled()) return;
  const QVFrmToolBar* bar = toolbar_of(this);
  // A button outside a form toolbar, or on one whose handler name is blank, does nothing.
  if (!bar || values::alltrim(bar->qv_tbar_hndlr).empty()) return;
  names::run_in_program(bar->qv_tbar_prg, bar->qv_tbar_hndlr, qv_torun);
}
