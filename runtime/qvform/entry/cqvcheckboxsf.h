// The check box as the cell editor of a grid column (made with the column as parent).
#pragma once

#include "runtime/qvform/entry/cell_editor.h"
#include "runtime/qvform/entry/cqvcheckbox.h"

class CQVCheckBoxSf : public CQvCheckBox, public CellEditor {
 public:
  explicit CQVCheckBoxSf(forms::Container* column);

  void Init() override { LoadObj(2); }
  void GotFocus() override;
  // qv_ret from the caller's qv_val_ret (when qv_mouse), then the form's SetFocus.
  void GotMouseDown() { mouse_down(*this); }
  // The help topic 0.
  void QVLostFocus() override;
  void LostFocus() override { QVLostFocus(); }
  virtual void RefreshSfAtt() {}
  // Only tests: a value the same as a stored one comes back with the state left as it is;
  // any other unchecks the box, shows the message when there is one, and answers
  // StoredValue().
  names::Value SetValidValue(const names::Value& value, const std::string& message) override;
};
