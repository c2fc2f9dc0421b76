// What the cell editors of the edit and combo boxes share: the properties a grid's cell
// control declares and the answer to a mouse press that comes to the cell.
#pragma once

#include "runtime/qvform/controls/cqvcontrol.h"

struct CellEditor {
  bool qv_mouse = false;
  double qv_ret = 0;
  int HelpContextID = 0;

  // Declares qv_valid_setfocus, qv_mouse, qv_ret and HelpContextID on the control.
  void declare(CQVControl& control);
  // qv_ret takes the caller's visible qv_val_ret when qv_mouse is set (0 when the caller
  // has none), otherwise 0.
  void take_return();
  // take_return(), then the form's SetFocus.
  void mouse_down(CQVControl& control);
};
