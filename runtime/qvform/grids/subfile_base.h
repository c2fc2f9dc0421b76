// SubfileBase: what the grid subfile (CQvSubFile) and its counterpart over a hosted grid
// control (CQvActiveXSf) share. Both show the rows of one lower level of a form from a
// temporary local table that the generated subclass creates and fills through the hooks
// below; both carry the same properties, run the same numbered row operations, keep a
// position in the same way and answer the control protocol as a holder of rows does.
// How the rows are shown, loaded and sorted, and what counts as a change of row, is each
// class's own (cqvsubfile.h, cqvactivexsf.h).
#pragma once

#include <string>

#include "runtime/qvform/controls/cqvcontrol.h"

class SubfileBase : public CQVControl {
 public:
  SubfileBase(QWidget* widget, forms::Container* parent, std::string base_class, int declares);

  // Properties, in the grid subfile's order; each class declares its own beside them.
  int qv_lastvld1 = 0;
  std::string qv_sfalias;
  std::string qv_sfname;
  int qv_sf_lines = 0;
  std::string qv_gridtbl;
  bool qv_loadall = false;
  int qv_old_row = 0;
  bool qv_all_loaded = false;
  int qv_cupos = 0;
  int qv_rec_loaded = 0;
  bool qv_rec_modif = false;
  bool qv_key_modif = false;
  int qv_ins_row = 0;
  int qv_del_rec = 0;
  int qv_refreshkeeppos = -1;
  int qv_last_focus = 0;
  bool qv_focusingrid = true;
  int qv_lastkey = 0;
  bool qv_destroy = false;
  std::string qv_sort_ix;
  bool qv_same_row = false;
  bool qv_can_changerow = true;
  bool qv_auto_go_top = false;
  bool qv_sf_delete = false;
  bool qv_need_load = false;
  int qv_savedpos = 0;
  bool qv_allowclicksort = true;
  int qv_dynamicforecolor = 0x000000;
  int qv_dynamicbackcolor = 0xFFFFFF;
  int qv_sb_row = 0;
  bool qv_restore_after_load = true;

  // The hooks of the generated subclass.
  // Creates and opens the temporary table and sets qv_sfname and qv_sfalias.
  virtual void createtemp() {}
  // Adds the next row of the source to the temporary table: kind 1 the first row of a full
  // reload, 2 each further one. Status 1 means no further row; any other non-zero value is
  // a failure (the hook reports it), after which loading stops and the rows are not marked
  // fully loaded. Keeps qv_rec_loaded non-zero once rows were loaded.
  virtual void loadrec(int kind, int& status) {
    (void)kind;
    status = 1;
  }
  // The temporary table's current row into the form's variables and controls.
  virtual void loadvar() {}
  // The form's variables of the active row into the temporary table's current row.
  virtual void savetemp() {}
  // Called after the rows were reloaded by LoadObj with kind 3 or 4.
  virtual void clearoutctrls() {}

  // The overridable methods that do nothing until the subclass gives them a body.
  void QVGotFocus() override {}
  void QVLostFocus() override {}
  void LoadOld() override {}
  virtual void SaveKey() {}
  virtual void RestoreKey() {}
  virtual void SetInLvl(bool on) { (void)on; }
  virtual void ResetGoto() {}
  void SetTabOrder() override {}
  void GetSelected() override {}
  void CutSelected() override {}
  void PutSelected() override {}
  void SelectAll() override {}
  void DelSelected() override {}

  // Takes the focus when the form allows focus moves.
  void QVSetFocus() override;
  bool CanActivate() override { return true; }
  bool IsActive() override { return true; }
  bool ValidObj() override { return true; }
  void UpdObj(const std::string& mode) override { (void)mode; }

  // DeleteTemp with qv_destroy set while it runs.
  virtual void Destroy();
  // Closes the temporary table and erases its files.
  virtual void DeleteTemp() = 0;
  // One row operation: 3 loadvar, 4 savetemp, 8 first row, 9 next row, 10 delete the
  // current row (moving to a neighbouring live row, counted in qv_del_rec, qv_sf_delete
  // set); end is set to 1 when the pointer ends at end of table. The current table stays.
  virtual void SF(int operation, int& end);
  void SF(int operation) {
    int end = 0;
    SF(operation, end);
  }
  // qv_last_focus takes the tab index; the parent's SaveFocus gets the control's own.
  void SaveFocus(int tab_index) override;

  // The saved position: forgotten, the record number of the temporary table's current row
  // (0 at its end), and a return to it when it is set, differs from the current row and
  // does not exceed the record count. Save and Restore leave the temporary table current.
  virtual void ResetSavedGridPos() { qv_savedpos = 0; }
  virtual void SaveGridPos();
  virtual void RestoreGridPos();

 protected:
  // The parent's (page's or form's) SaveFocus with the control's tab index: what the
  // protocol's QVGotFocus does, which these classes leave to the generated subclass.
  void tell_parent_focus() { CQVControl::QVGotFocus(); }
};
