/*
 * Binds a cell editor's fields as control properties and, on a mouse press, takes over the return
 * value before focusing the form.
 */
#include "runtime/qvform/entry/cell_editor.h"

#include "platform/names/variables.h"
#include "runtime/qvform/form/qvform.h"

void CellEditor::declare(CQVControl& control) {
  forms::Properties& p = control.properties();
  p.bind("qv_valid_setfocus", control.qv_valid_setfocus);
  p.bind("qv_mouse", qv_mouse);
  p.bind("qv_ret", qv_ret);
  p.bind("HelpContextID", HelpContextID);
}

void CellEditor::take_return() {
  qv_ret = 0;
  if (qv_mouse) {
    if (const names::Variable* v = names::find_variable("qv_val_ret")) {
      // Without the mouse flag, the variable or a numeric value in it, qv_ret stays 0.
      if (const auto* n = std::get_if<double>(&v->value)) qv_ret = *n;
    }
  }
}

void CellEditor::mouse_down(CQVControl& control) {
  take_return();
  if (QVForm* f = control.thisform()) f->SetFocus();
}
