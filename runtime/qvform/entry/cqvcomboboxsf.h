// CQVComboBoxSf: the combo box as the cell control of a grid column. The cell's value, as
// the grid gives and takes it, is the stored value of the selected item; SetValue only
// tests whether an item holds a value and leaves the selection where it is.
#pragma once

#include "runtime/qvform/entry/cell_editor.h"
#include "runtime/qvform/entry/cqvcombobox.h"

class CQVComboBoxSf : public CQvComboBox, public CellEditor {
 public:
  explicit CQVComboBoxSf(forms::Container* parent);

  // The cell's value: the selected item's stored value (nothing with none selected); a
  // value given selects the item that stores it, or none.
  forms::Variant Value() const override;
  void SetValue(const forms::Variant& value) override;
  // Records qv_selected and answers whether an item stores the value; the selection stays.
  bool SetValue(const names::Value& value) override;

  void Init() override { LoadObj(2); }
  void GotFocus() override;
  void GotMouseDown() { mouse_down(*this); }
  // Nothing: a grid column keeps no focus of its own to save.
  void QVGotFocus() override {}
  void QVLostFocus() override;
  void LostFocus() override { QVLostFocus(); }
  virtual void RefreshSfAtt() {}
};
