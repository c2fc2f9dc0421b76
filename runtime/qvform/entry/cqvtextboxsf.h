// The text box and the date-time box as cell editors of a grid column (made with the
// column as parent). The grid validates its cells, so entering one runs no validation
// chain; the cell sets the context-help topic while it holds the focus.
#pragma once

#include "runtime/qvform/entry/cell_editor.h"
#include "runtime/qvform/entry/cqvtextbox.h"
#include "runtime/qvform/entry/cqvtextboxdt.h"

class CQVTextBoxSf : public CQVTextBox, public CellEditor {
 public:
  explicit CQVTextBoxSf(forms::Container* column);

  // LoadObj with kind 2 only.
  void Init() override { LoadObj(2); }
  // The value the grid gives from its field; without a ControlSource of its own the cell
  // takes the kind of that value (a number makes it a numeric cell).
  void SetValue(const forms::Variant& value) override;
  // The help topic is the cell's.
  void GotFocus() override;
  // qv_ret from the caller's qv_val_ret (when qv_mouse); then in the form's mode "UPD" the
  // form's SetFocus, in any other the grid's rows reloaded (LoadObj with kind 3).
  void GotMouseDown();
  void QVGotFocus() override {}
  // The help topic 0.
  void QVLostFocus() override;
  void LostFocus() override { QVLostFocus(); }
  // For the generated subclass.
  virtual void RefreshSfAtt() {}

 protected:
  // A cell reached by the keyboard or by a move of the grid holds its whole text selected,
  // so that typing replaces it; a click leaves the caret where it fell.
  void focusInEvent(QFocusEvent* event) override;
};

class CQVTextBoxDTSf : public CQVTextBoxDT, public CellEditor {
 public:
  explicit CQVTextBoxDTSf(forms::Container* column);

  void Init() override { LoadObj(2); }
  void GotFocus() override;
  // qv_ret as the text cell's, then always the form's SetFocus.
  void GotMouseDown() { mouse_down(*this); }
  void QVGotFocus() override {}
  // The date-time box's refresh, then the help topic 0.
  void QVLostFocus() override;
  // Left without a check when the user cancels the form; a date-time that does not read
  // keeps the cell: the grid takes the focus back to it.
  void LostFocus() override;
  bool CheckCellLostFocus();
  virtual void RefreshSfAtt() {}
};
