/*
 * Keeps the one status toolbar at the bottom of the main window, whatever moves it. Move, show,
 * parent and orientation changes queue a single deferred check, which compares the toolbar's area
 * with the bottom and docks it back when they differ. The free functions at the end share one
 * pointer to the instance, and releasing it stops the redocking before the deferred deletion
 * happens.
 */
#include "runtime/qvform/qvtoolbar.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "platform/desktop/main_window.h"
#include "runtime/qvform/core/idiommode.h"

namespace {

// A QPointer turns null when its object is destroyed, so qvtb() gives nullptr rather than a
// dangling pointer if the main window deletes its child first.
QPointer<QVToolBar>& the_toolbar() {
  static QPointer<QVToolBar> toolbar;
  return toolbar;
}

Qt::ToolBarArea area_of(int position) {
  switch (position) {
    case QVToolBar::kDockTop: return Qt::TopToolBarArea;
    case QVToolBar::kDockLeft: return Qt::LeftToolBarArea;
    case QVToolBar::kDockRight: return Qt::RightToolBarArea;
    case QVToolBar::kDockBottom: return Qt::BottomToolBarArea;
    default: return Qt::NoToolBarArea;
  }
}

// Puts the toolbar into an area of the main window, keeping it shown or hidden.
void dock_in(QVToolBar* toolbar, Qt::ToolBarArea area) {
  const bool hidden = toolbar->isHidden();
  desktop::main_window().addToolBar(area, toolbar);
  toolbar->setHidden(hidden);
}

}  // namespace

QVToolBar::QVToolBar() : QToolBar(&desktop::main_window()), qvsb(new cqvstatus(this)) {
  setObjectName("QVToolBar");
  setWindowTitle("QVToolBar");
  setMovable(Movable);
  setFloatable(false);
  setAllowedAreas(Qt::BottomToolBarArea);
  toggleViewAction()->setVisible(ControlBox);  // the main window's menu cannot close it
  qvsb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  addWidget(qvsb);
  connect(this, &QToolBar::orientationChanged, this, [this] { redock_later(); });
  hide();
  // Init comes after hide() because docking keeps the hidden state it finds.
  Init();
}

void QVToolBar::SetIconText(const std::string& text, const std::string& icon) { qvsb->SetPanelIcon(text, icon); }

void QVToolBar::Init() {
  dock_in(this, Qt::BottomToolBarArea);
  qvsb->resize(desktop::main_window().width(), qvsb->height());
}

void QVToolBar::AfterDock() {
  // A removed toolbar is in no area, which also differs from the bottom; without released_ a check
  // still queued would dock it again before its deletion.
  if (!released_ && desktop::main_window().toolBarArea(this) != Qt::BottomToolBarArea)
    dock_in(this, Qt::BottomToolBarArea);
}

void QVToolBar::RefreshMode() { qvsb->Panels(1).SetText(" " + IdiomMode(qv_mode)); }
void QVToolBar::HideMode() { qvsb->Panels(1).SetEnabled(false); }
void QVToolBar::ShowMode() { qvsb->Panels(1).SetEnabled(true); }
void QVToolBar::HideSB() { hide(); }
void QVToolBar::ShowSB() { show(); }
void QVToolBar::Clear() { ClearMessageValue(); }
std::string QVToolBar::GetMessageValue() const { return qvsb->Panels(2).Text(); }
void QVToolBar::SetMessageValue(const std::string& text) { qvsb->Panels(2).SetText(text); }
void QVToolBar::ClearMessageValue() { qvsb->Panels(2).SetText(""); }

void QVToolBar::Dock(int position) {
  const Qt::ToolBarArea area = area_of(position);
  // Dock(kDockLeft) docks left and AfterDock moves it straight back; kUndocked maps to no area and
  // skips the first step.
  if (area != Qt::NoToolBarArea) dock_in(this, area);
  AfterDock();
}

void QVToolBar::Release() {
  released_ = true;
  desktop::main_window().removeToolBar(this);
  hide();
  deleteLater();
}

bool QVToolBar::event(QEvent* event) {
  // The main window may have been told to put the toolbar elsewhere; it goes back.
  if (event->type() == QEvent::Move || event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
    redock_later();
  return QToolBar::event(event);
}

void QVToolBar::redock_later() {
  // Docking can itself raise events that queue another check, but that one finds the toolbar at
  // the bottom and does nothing, so the cycle ends.
  if (redock_queued_) return;
  redock_queued_ = true;
  QTimer::singleShot(0, this, [this] {
    redock_queued_ = false;
    AfterDock();
  });
}

QVToolBar* qvtb() { return the_toolbar().data(); }

QVToolBar* create_qvtb() {
  release_qvtb();
  the_toolbar() = new QVToolBar;
  return the_toolbar().data();
}

void release_qvtb() {
  QPointer<QVToolBar>& toolbar = the_toolbar();
  if (!toolbar) return;
  toolbar->Release();
  // The object lives on until the event loop deletes it, so the pointer is cleared by hand to make
  // qvtb() answer nullptr at once.
  toolbar = nullptr;
}
