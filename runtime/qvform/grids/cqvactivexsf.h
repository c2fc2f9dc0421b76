// CQvActiveXSf: the grid subfile's counterpart over a hosted grid control (a
// grid::GridView): a grid over a temporary table that the generated subclass creates and
// fills through the same hooks as the grid subfile's, with the same row operations and
// saved position (subfile_base.h, which the two share), its own sort, and every row
// loaded at once.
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
#include "runtime/qvform/grids/subfile_base.h"

class CQvActiveXSf : public QWidget, public SubfileBase {
 public:
  explicit CQvActiveXSf(forms::Container* parent);
  ~CQvActiveXSf() override;

  // The grid subfile's properties and defaults (subfile_base.h) except qv_loadall, true
  // here; none of the grid subfile's own (qv_clicksortorder, qv_repos, qv_validfailed, the
  // delete mark).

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

  // Binding the hosted control to the table's data, and unbinding it.
  virtual void SetADO();
  virtual void ResetADO();

  // createtemp alone: no record source is bound and qvsubf is not written.
  void Init() override;
  // Kinds 3 and 4: LoadSf(0), then clearoutctrls; other kinds do nothing.
  void LoadObj(int kind) override;
  // 0 empties the table and loads every row afresh; 1 does nothing (there is no paging);
  // any other kind loads the rows the source still holds.
  virtual void LoadSf(int kind);
  // ResetADO, then the temporary table closed and its files erased (table, memo, sort index).
  void DeleteTemp() override;
  // qv_same_row: whether y (in the form's coordinates) lies on the active row.
  virtual void UpdateSameRowVar(int y);
  virtual bool QV_isRowChange(bool mouse_down);
  bool InitLevel(int level) override {
    (void)level;
    return true;
  }
  void ClearLevel() override {}
  virtual void SizeLastCol();
  virtual int ToSetFocusEnabled(int column, int step) {
    (void)column, (void)step;
    return -1;
  }
  // As the grid subfile's, but the index is built on the whole expression, texts too, and
  // the first row is then loaded (loadvar) and shown.
  virtual void Sort(const std::string& expression, const names::Value& order = names::Value{});
  // As the grid subfile's, and the hosted control then shows the row.
  void RestoreGridPos() override;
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
