// CQVEditBoxSf: the edit box as the cell control of a grid column. The grid validates its
// cells, so entering one runs no validation chain; the box sets the context-help topic
// while it has the focus.
#pragma once

#include "runtime/qvform/entry/cell_editor.h"
#include "runtime/qvform/entry/cqveditbox.h"

class CQVEditBoxSf : public CQVEditBox, public CellEditor {
 public:
  explicit CQVEditBoxSf(forms::Container* parent);

  // LoadObj(2) only.
  void Init() override { LoadObj(2); }
  // The help topic becomes HelpContextID.
  void GotFocus() override;
  void GotMouseDown() { mouse_down(*this); }
  void QVGotFocus() override {}
  // The help topic becomes 0.
  void QVLostFocus() override;
  void LostFocus() override { QVLostFocus(); }
  virtual void RefreshSfAtt() {}
};
