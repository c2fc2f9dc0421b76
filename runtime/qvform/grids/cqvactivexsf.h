// CQvActiveXSf: the grid subfile's counterpart over a hosted grid control (a
// grid::GridView): a grid over a temporary table that the generated subclass creates and
// fills through the same hooks as the grid subfile's (cqvsubfile.h), with the same row
// operations, sort and saved position, but loading every row at once.
//
// SetADO, run after every full load, binds the hosted control to a model over the
// temporary table (grid::TableModel) with the columns the subclass added; ResetADO, run
// before the table's files are erased, unbinds it. A subclass may override both.
//
// Loading: loadrec status 1 means no further row. Any other non-zero status is a failure
// that the hook reports: loading stops there and the grid is not marked fully loaded.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/grid_view.h"
#include "platform/grid/table_model.h"
#include "platform/names/value.h"
#include "runtime/qvform/controls/cqvcontrol.h"

class CQvActiveXSf : public QWidget, public CQVControl {
 public:
  explicit CQvActiveXSf(forms::Container* parent);
  ~CQvActiveXSf() override;

  // The grid subfile's properties, with its defaults except qv_loadall (true here).
  int qv_lastvld1 = 0;
  std::string qv_sfalias;
  std::string qv_sfname;
  int qv_sf_lines = 0;
  std::string qv_gridtbl;
  bool qv_loadall = true;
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

  // The hosted grid control.
  grid::GridView& Object() const { return *view_; }
  // Adds a column that SetADO gives the model: a field of the temporary table (or an
  // expression of it), its caption and width in pixels.
  void AddColumn(const std::string& source, const std::string& caption, int width = 80);
  // The hosted control's row properties: ActiveRow and RelativeRow from 1 (0 when there is
  // no active row), RowHeight in pixels.
  int ActiveRow() const;
  int RelativeRow() const;
  int RowHeight() const;
  // The runtime's code of the last key that moved the active row (5 up, 18 page up, 24
  // down, 3 page down); 0 after a mouse press.
  int LastKey() const { return last_key_; }
  void SetLastKey(int key) { last_key_ = key; }

  // The hooks of the generated subclass, as for the grid subfile.
  virtual void createtemp() {}
  virtual void loadrec(int kind, int& status) {
    (void)kind;
    status = 1;
  }
  virtual void loadvar() {}
  virtual void savetemp() {}
  virtual void clearoutctrls() {}
  // Binding the hosted control to the table's data, and unbinding it.
  virtual void SetADO();
  virtual void ResetADO();

  // createtemp alone: no record source is bound and qvsubf is not written.
  void Init() override;
  virtual void Destroy();
  // Takes the focus when the form allows focus moves.
  void QVSetFocus() override;
  void QVGotFocus() override {}
  void QVLostFocus() override {}
  void LoadOld() override {}
  virtual void SaveKey() {}
  virtual void RestoreKey() {}
  bool CanActivate() override { return true; }
  bool IsActive() override { return true; }
  // Kinds 3 and 4: LoadSf(0), then clearoutctrls; other kinds do nothing.
  void LoadObj(int kind) override;
  // 0 empties the table and loads every row afresh; 1 does nothing (there is no paging);
  // any other kind loads the rows the source still holds.
  virtual void LoadSf(int kind);
  // ResetADO, then the temporary table closed and its files erased (table, memo, sort index).
  virtual void DeleteTemp();
  bool ValidObj() override { return true; }
  void UpdObj(const std::string& mode) override { (void)mode; }
  // As the grid subfile's: 3 loadvar, 4 savetemp, 8 first row, 9 next row, 10 delete the
  // current row; end is set to 1 when the pointer ends at end of table.
  virtual void SF(int operation, int& end);
  void SF(int operation) {
    int end = 0;
    SF(operation, end);
  }
  // qv_same_row: whether y (in the form's coordinates) lies on the active row.
  virtual void UpdateSameRowVar(int y);
  virtual bool QV_isRowChange(bool mouse_down);
  bool InitLevel(int level) override {
    (void)level;
    return true;
  }
  void ClearLevel() override {}
  virtual void SetInLvl(bool on) { (void)on; }
  virtual void ResetGoto() {}
  void SetTabOrder() override {}
  void SaveFocus(int tab_index) override;
  virtual void SizeLastCol();
  virtual int ToSetFocusEnabled(int column, int step) {
    (void)column, (void)step;
    return -1;
  }
  // As the grid subfile's, but the index is built on the whole expression, texts too, and
  // the first row is then loaded (loadvar) and shown.
  virtual void Sort(const std::string& expression, const names::Value& order = names::Value{});
  virtual void ResetSavedGridPos() { qv_savedpos = 0; }
  virtual void SaveGridPos();
  virtual void RestoreGridPos();
  virtual bool GridValidObj(const forms::Control* object) {
    (void)object;
    return true;
  }
  // The ODBC connection text through which other programs reach the temporary tables:
  // DSN and SourceDB from the installation's settings (the local machine's registry key
  // "Software\Qavoren\TempTables", values "DSN" and "SourceDB"; SourceDB is the directory
  // of the temporary table when the setting is missing), then the fixed keywords.
  virtual std::string GetConnStr() const;
  virtual void RefreshFix() {}
  void GetSelected() override {}
  void CutSelected() override {}
  void PutSelected() override {}
  void SelectAll() override {}
  void DelSelected() override {}

  // The hosted control shows the table again and follows its pointer.
  void Refresh() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  grid::GridView* view_;
  std::unique_ptr<grid::TableModel> model_;
  std::vector<grid::Column> columns_;
  int last_key_ = 0;
};
