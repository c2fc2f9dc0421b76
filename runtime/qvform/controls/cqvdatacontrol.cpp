/*
 * Handles focus, keys, changes and the clipboard for controls that hold a value. LoadOld stores
 * the value that InteractiveChange later compares with to mark control and form as changed. Most
 * editing commands work by sending keystrokes to the widget, so the widget itself does the
 * editing.
 */
#include "runtime/qvform/controls/cqvdatacontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>

#include "runtime/qvform/form/focus_procedures.h"
#include "runtime/qvform/form/qvform.h"

namespace {

constexpr int kCtrl = 2;
// The control codes of the letters, each the letter's place in the alphabet: X is 24, C is 3, V is
// 22.
constexpr int kCtrlX = 24;
constexpr int kCtrlC = 3;
constexpr int kCtrlV = 22;

}  // namespace

CQVDataControl::CQVDataControl(QWidget* widget, forms::Container* parent, std::string base_class)
    : CQVControl(widget, parent, std::move(base_class), kMarks | kFrmNo) {}

void CQVDataControl::GotFocus() {
  if (QVForm* f = thisform(); f != nullptr && GotFocusControl(*this, *f)) NoDefault();
}

void CQVDataControl::LostFocus() {
  LoadLocalVar();
  QVLostFocus();
}

void CQVDataControl::KeyPress(int key_code, int shift) {
  QVForm* f = thisform();
  // Recorded first, so the form also sees the keys handled below.
  if (f != nullptr) f->qv_ctrreadkey = key_code;
  if (shift == kCtrl && (key_code == kCtrlX || key_code == kCtrlC || key_code == kCtrlV)) {
    if (key_code == kCtrlX) CutSelected();
    if (key_code == kCtrlC) GetSelected();
    if (key_code == kCtrlV) PutSelected();
    NoDefault();
    return;
  }
  if (f != nullptr && f->qv_ctrlkeyexit > 0 && key_code == f->qv_ctrlkeyexit) {
    NoDefault();
    keystroke(Qt::Key_Tab, "\t");
  }
}

void CQVDataControl::InteractiveChange() {
  // Returning to the loaded value does not clear marks set earlier.
  if (Value() == oldvalue_) return;
  qv_field_saved = false;
  qv_ctrl_modif = true;
  if (QVForm* f = thisform()) f->qv_is_updated = true;
}

void CQVDataControl::LoadOld() { oldvalue_ = Value(); }

void CQVDataControl::GetSelected() { QApplication::clipboard()->setText(QString::fromStdString(selected_text())); }

void CQVDataControl::CutSelected() {
  // The copy must come first, since the Backspace removes the selection.
  GetSelected();
  keystroke(Qt::Key_Backspace);
}

void CQVDataControl::PutSelected() {
  replace_selection(QApplication::clipboard()->text().toStdString());
  InteractiveChange();
}

void CQVDataControl::SelectAll() {
  keystroke(Qt::Key_Home);
  keystroke(Qt::Key_End, {}, Qt::ShiftModifier);
}

void CQVDataControl::DelSelected() {
  // The blank replaces the selection and the Backspace removes the blank: "abcd" with "bc"
  // selected becomes "a d", then "ad". Without a selection the text ends unchanged.
  keystroke(Qt::Key_Space, " ");
  keystroke(Qt::Key_Backspace);
}

void CQVDataControl::keystroke(int qt_key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, qt_key, modifiers, text);
  // sendEvent delivers at once, so the events can live on the stack.
  QApplication::sendEvent(widget(), &press);
  QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers, text);
  QApplication::sendEvent(widget(), &release);
}
