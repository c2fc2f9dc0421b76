// The control protocol: the properties every control of a generated form carries and the
// methods every control answers. The form and the containers drive controls only
// through them.
//
// The answers here are the standard ones of the data controls; the simple controls and
// the buttons override what they answer differently. A class declares by name only the
// protocol properties it has (the timer has no qv_ctrl_modif nor qv_field_saved), which
// is what the form reads by name.
#pragma once

#include <string>

#include "platform/forms/control.h"
#include "platform/names/value.h"

class QVForm;

class CQVControl : public forms::Control {
 public:
  // Which of the protocol properties a class declares beyond the ones every class has
  // (qv_level, qv_tab_count, qv_noacc_cond, qv_container_ctrl, qvobjorder).
  enum Declares {
    kMarks = 1,          // qv_ctrl_modif, qv_field_saved
    kFrmNo = 2,          // qv_ctrl_frmno
    kValidSetFocus = 4,  // qv_valid_setfocus
  };

  CQVControl(QWidget* widget, forms::Container* parent, std::string base_class, int declares);

  int qv_level = 0;
  bool qv_ctrl_modif = false;
  bool qv_field_saved = true;
  bool qv_tab_count = true;
  bool qv_noacc_cond = false;
  bool qv_container_ctrl = false;
  int qvobjorder = 0;
  int qv_ctrl_frmno = 0;
  bool qv_valid_setfocus = false;

  // The QVForm the control is on; nullptr when it is on another kind of form.
  QVForm* thisform() const;

  virtual bool CanActivate();
  virtual bool IsActive();
  virtual void LoadOld() {}
  // LoadOld(), then the form's qv_is_updated false.
  virtual void LoadObj(int kind);
  // WriteObj(""), then true.
  virtual bool ValidObj();
  // qv_ctrl_modif false, the form's qv_is_updated false.
  virtual void UpdObj(const std::string& mode);
  virtual void WriteObj(const std::string& mode) { (void)mode; }
  // The field's value as the form reads it (a date stays a date); null for none.
  virtual names::Value GetValue() { return {}; }
  virtual void LoadLocalVar() {}
  virtual bool InitLevel(int level) {
    (void)level;
    return true;
  }
  virtual void ClearLevel() {}
  virtual bool CheckTables() { return true; }
  // qv_ctrl_frmno takes the value of qvobjorder.
  virtual void SetTabOrder();
  virtual void InitControl() {}
  // IQVSetFocus with the control and its form.
  virtual void QVSetFocus();
  // Tells the parent (form or page) SaveFocus with the control's tab index.
  virtual void QVGotFocus();
  virtual void QVLostFocus() {}
  virtual void GetSelected() {}
  virtual void CutSelected() {}
  virtual void PutSelected() {}
  virtual void SelectAll() {}
  virtual void DelSelected() {}

  // Containers (grids, page frames) answer these; the others ignore them.
  virtual void RestoreFocus() { SetFocus(); }
  virtual void SaveFocus(int tab_index) { (void)tab_index; }
  virtual void QVSfBorder(int fore_colour, int back_colour) { (void)fore_colour, (void)back_colour; }
  // Validates inside a page frame (walk kind "IN", "STEP_INTO", "STEP_OUT", "SKIP_OVER");
  // 0 nothing failed, -2 or -3 a failure.
  virtual int ValidContainer(const std::string& kind, int page, int inner, int target) {
    (void)kind, (void)page, (void)inner, (void)target;
    return 0;
  }
  virtual int ActivePage() const { return 0; }

  // The runtime's classes answer the platform's Init with the protocol's.
  void Init() override;
};

// A platform value as a field's value: nothing as null, the others as they are.
names::Value field_value_of(const forms::Variant& value);

// The control at position (from 1) of the form's list, as a protocol control; nullptr
// outside the list or for a control that does not speak the protocol.
CQVControl* qv_control(const forms::Container& parent, int position);
