/*
 * Cell editors for grid columns, built on the text box and the date-time box. Each sets its help
 * topic on gaining the focus and resets it to 0 in QVLostFocus. The date-time cell also asks the
 * grid to take the focus back when its text does not read.
 */
#include "runtime/qvform/entry/cqvtextboxsf.h"

#include <QFocusEvent>

#include "runtime/qvform/entry/help_topic.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/cqvsubfile.h"

CQVTextBoxSf::CQVTextBoxSf(forms::Container* column) : CQVTextBox(column) { declare(*this); }

void CQVTextBoxSf::SetValue(const forms::Variant& value) {
  // The kind changes before the base call, which formats by it. A later text value does not turn
  // the cell back.
  if (ControlSource().empty() && std::holds_alternative<double>(value) && BoxKind() != Kind::number)
    SetKind(Kind::number);
  CQVTextBox::SetValue(value);
}

void CQVTextBoxSf::focusInEvent(QFocusEvent* event) {
  CQVTextBox::focusInEvent(event);
  // Runs after the base handler, so that its own caret and selection handling cannot undo this.
  // Cells with an input mask are left out.
  if (event->reason() != Qt::MouseFocusReason && inputMask().isEmpty()) selectAll();
}

void CQVTextBoxSf::GotFocus() { set_help_topic(HelpContextID); }

void CQVTextBoxSf::GotMouseDown() {
  QVForm* f = thisform();
  if (f != nullptr && f->qv_mode == "UPD") return mouse_down(*this);
  take_return();
  if (CQvSubFile* grid = grid_of(*this)) grid->LoadObj(3);
}

void CQVTextBoxSf::QVLostFocus() {
  CQVTextBox::QVLostFocus();
  set_help_topic(0);
}

CQVTextBoxDTSf::CQVTextBoxDTSf(forms::Container* column) : CQVTextBoxDT(column) { declare(*this); }

void CQVTextBoxDTSf::GotFocus() { set_help_topic(HelpContextID); }

void CQVTextBoxDTSf::QVLostFocus() {
  CQVTextBoxDT::QVLostFocus();
  set_help_topic(0);
}

bool CQVTextBoxDTSf::CheckCellLostFocus() {
  QVForm* f = thisform();
  // Tested before the check, so an unreadable date-time cannot hold up a cancel.
  if (f != nullptr && f->qv_usercancel) return true;
  if (CheckLostFocus()) return true;
  const bool kept = f != nullptr && f->qv_exit_gotfocus;
  // CheckLostFocus has already restored the flag, so it is raised again while the grid moves the
  // focus.
  if (f != nullptr) f->qv_exit_gotfocus = true;
  if (CQvSubFile* grid = grid_of(*this)) grid->RestoreFocus();
  if (f != nullptr) f->qv_exit_gotfocus = kept;
  return false;
}

void CQVTextBoxDTSf::LostFocus() { CheckCellLostFocus(); }
