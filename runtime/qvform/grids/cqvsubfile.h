// CQvSubFile: the grid of the generated forms. It shows the rows of one lower level of a
// form in a grid over a temporary local table that the grid owns, fetches them from the
// datastore through the hooks of the generated subclass one page at a time (or all at
// once), sorts them on a column, keeps or restores a position across a refresh, validates
// a row through its cell controls before the user leaves it, and runs the numbered row
// operations that walk, load, store and delete rows.
//
// Terms. The current table is the table of the selected work area (tables::selected());
// methods that say so remember it on entry and select it again on exit. The rows the
// grid shows are the live records of the temporary table in its current order; ActiveRow
// is the row (from 1) of the active cell, 0 when there is none, ActiveColumn its column,
// RelativeRow its line among the visible ones. The record pointer of the temporary table
// and the active row are kept in step: a move of the active cell moves the pointer, and
// Refresh() moves the active cell to the row of the pointer.
//
// The generated subclass supplies the hooks (createtemp, loadrec, loadvar, savetemp,
// clearoutctrls; declared with the properties and row operations that the grid shares
// with the ActiveX subfile in subfile_base.h) and may override every other method; the
// transaction grid derives from this class.
//
// Cell controls (the Sf cell editors). A cell control is a protocol control (CQVControl)
// made with its column as its parent; it is that column's ctrl1 (cqvcolumn.h).
//   - Placement: the grid shows the active column's cell control over the active cell,
//     sized to it, and hides the cell controls of the other columns; the other cells show
//     the field's text. The cell control gets the focus through the form's focus gate like
//     any control (its When, Valid, GotFocus, LostFocus run); the grid's When runs first
//     when the focus comes from outside the grid, the grid's Valid after the cell's when it
//     leaves the grid. While it has the focus it takes the keys, except the keys that move
//     the active cell (Up, Down, Page Up, Page Down, Ctrl+Home, Ctrl+End, Tab, Shift+Tab,
//     Enter), which the grid takes first.
//   - Value: when the active cell reaches a column, and when a new row is entered, the grid
//     gives the cell control the value of its column's ControlSource in the pointer's record
//     through SetValue, then calls its LoadOld. When the active cell leaves the column (or
//     the grid loses the focus), a Value that differs from the field's is written into the
//     field of the record the cell was editing.
//   - A new row: after the new row's values are in the cell controls, the hook loadvar runs
//     (operation 3) and then OnLineActivate; a cell editor that needs the grid reaches it
//     with grid_of(control).
#pragma once

#include <QTableView>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/table_model.h"
#include "platform/names/value.h"
#include "platform/tables/field.h"
#include "runtime/qvform/grids/cqvcolumn.h"
#include "runtime/qvform/grids/subfile_base.h"

class QVForm;
class CQVRect;

class CQvSubFile : public QTableView, public SubfileBase {
 public:
  explicit CQvSubFile(forms::Container* parent);
  ~CQvSubFile() override;

  // Properties beyond the shared ones (subfile_base.h), in the class's order: the delete
  // mark before them, the others after qv_allowclicksort and at the end.
  bool DeleteMark = false;
  std::string qv_clicksortorder;
  bool qv_repos = true;
  bool qv_validfailed = false;

  // Columns, from 1. AddColumn appends one showing the field under the caption.
  CQvColumn& AddColumn(const std::string& control_source, const std::string& caption, int width = 80);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // nullptr outside 1 to ColumnCount().
  CQvColumn* Columns(int column) const;

  // The grid's measures and state, as the runtime names them.
  int ActiveRow() const;
  int ActiveColumn() const;
  int RelativeRow() const;
  int RowHeight() const;
  void SetRowHeight(int height);
  int HeaderHeight() const;
  void SetHeaderHeight(int height);
  // The alias whose table the grid shows; empty detaches it.
  const std::string& RecordSource() const { return record_source_; }
  void SetRecordSource(const std::string& alias);
  // Makes (row, column) the active cell without the move events (row and column from 1);
  // the record pointer goes to the row.
  void ActivateCell(int row, int column);
  // Scrolls as the scroll bar would: 0 a line up, 1 a line down, 2 a page up, 3 a page down.
  void DoScroll(int direction);
  // The part of the grid under a point of the grid: 17 the vertical scroll bar, 1 a cell,
  // 2 a header, 0 elsewhere.
  int GridHitTest(int x, int y) const;
  // The last key that moved the active cell (the runtime's codes, desktop::key, and the two
  // below, which the runtime numbers apart); 0 after a mouse move.
  static constexpr int kCtrlEnd = 23;
  static constexpr int kCtrlHome = 29;
  int LastKey() const { return last_key_; }
  void SetLastKey(int key) { last_key_ = key; }

  // For createtemp: creates the temporary table with the fields under a fresh name in the
  // process's private directory of temporary tables (tables::private_temp_dir()), opens
  // it in a free work area under an alias of its own, and sets qv_sfname and qv_sfalias.
  // The selected work area stays selected.
  void CreateTempTable(const std::vector<tables::Field>& fields);

  // The overridable methods that do nothing until the subclass gives them a body.
  virtual void OnLineActivate() {}
  virtual void BeforeRowChange() {}
  virtual void AfterRowChange() {}
  // Called when loading ends with no further row; the transaction grid appends its blank row.
  virtual void AppendRow() {}
  virtual void CallRefreshEvent() {}
  virtual void NoDataMsg() {}
  virtual void QVRefreshEvt() {}
  virtual void QVReposSf() {}

  // Loading (the grid's own methods).
  void Init() override;
  virtual void RefreshFix();
  // 0 a full reload, 1 the next page, any other kind fetches nothing.
  virtual void LoadSf(int kind);
  void DeleteTemp() override;
  virtual void MouseDown(int button, int shift, int x, int y);
  virtual void MouseUp(int button, int shift, int x, int y);
  virtual void Scrolled(int direction);
  // Rows to fetch now, 0 for none. REQUIRES: the temporary table is current.
  virtual int NeedLoad();
  // Visible lines: (Height - HeaderHeight) / RowHeight, fraction kept.
  virtual double SfLines() const;
  // Fetches the next page when one is due and puts the pointer back.
  virtual void LoadGridRows();
  virtual void SizeLastCol();
  // Sorts on the column expression, descending for an order text beginning with D or d
  // or the number 1, ascending otherwise (also when no order is given).
  virtual void Sort(const std::string& expression, const names::Value& order = names::Value{});
  void QVSfBorder(int fore_colour, int back_colour) override;
  virtual void Visible_ASSIGN(bool visible);
  virtual void QVRefreshSf(bool move_focus = false);
  virtual void QVRefreshKeep();
  virtual void QVSetRepos(const names::Value& value);

  // Rows, validation and operations.
  void GotFocus() override;
  bool Valid() override;
  bool When() override;
  virtual void ActivateEnabledCell();
  void LoadObj(int kind) override;
  virtual void LoadColumnOlds();
  virtual void DoFirst();
  virtual void DoPrevious();
  virtual void DoNext();
  virtual void DoLast();
  virtual void DoScrollEnd();
  virtual void UpdateSameRowVar(int y, int offset);
  virtual bool InGridArea();
  virtual bool QV_isRowChange(bool mouse_down);
  // Before a move of the active cell to column; false refuses the move.
  virtual bool BeforeRowColChange(int column);
  virtual void AfterRowColChange(int column);
  virtual void SaveOldRow(int row);
  bool InitLevel(int level) override;
  bool CheckTables() override;
  void RestoreFocus() override;
  virtual int ToSetFocusEnabled(int column, int step);
  virtual bool GridValidObj(int column);
  virtual void SetFocusBackEnabled(int column);
  virtual void QVSaveTempSf(bool refresh);
  // Writes the temporary table's rows into the sheet's file from the cell (row, column),
  // under a title row (title, when given, for the first column; the fields' names for the
  // rest), and leaves the file closed.
  virtual void ToExcel(const std::string& sheet, int row, int column, const std::string& title);
  virtual bool SomethingAccepted();

  // The rows shown again from the table; the active cell goes to the pointer's row.
  void Refresh() override;

 protected:
  // Whether a mouse button is down now (also while the grid handles a press).
  bool mouse_button_down() const;
  // Every row the source still holds: LoadSf with qv_loadall set for the duration, the
  // next page when rows were loaded, a full reload otherwise.
  void load_remaining_rows();
  // The temporary table's last row (or its first) made the active row, then operation 3 and
  // SaveKey; the key counts as unchanged. The temporary table stays current.
  void enter_end_row(bool last);
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyboardSearch(const QString&) override {}
  bool eventFilter(QObject* watched, QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class CQvColumn;
  // The move of the active cell to (row, column), from 0, by the user: the events around it.
  bool user_move(int row, int column);
  // A key that moves the active cell (its last-key code); true when the key is used up.
  bool navigate(int key);
  // The focus into the active cell's control, when the grid holds the focus.
  void focus_into_cell();
  // The table's pointer into the view's active cell, and back.
  void follow_pointer();
  void pointer_to_active_row();
  // Places the active column's cell control over the active cell and hides the others.
  void place_cells();
  void values_into_cells();
  void value_from_cell();
  // A model over the table open under alias (none for an empty one).
  void attach(const std::string& alias);
  // The columns' titles, fields and widths into the model and the view.
  void show_columns();
  void header_clicked(int section, bool right);
  // The temporary table, nullptr while none is open under qv_sfalias.
  class TempTable;

  std::vector<std::unique_ptr<CQvColumn>> columns_;
  std::unique_ptr<grid::TableModel> model_;
  bool rows_reordered_ = false;  // the next Refresh takes a new order of the rows
  std::string record_source_;
  int last_key_ = 0;
  int row_height_ = 20;
  int header_height_ = 20;
  bool quiet_ = false;
  bool in_move_ = false;
  bool in_press_ = false;
  QPoint press_pos_;
  int target_row_ = 0;  // the row (from 1) a move in progress goes to
  bool leaving_grid_ = false;
  int top_row_ = 0;                   // the first visible row (from 0) after the last scroll
  int shown_column_ = 0;              // the column of the last active cell, 0 before the first
  int editing_column_ = 0;            // the column whose cell holds the value being edited
  std::uint32_t editing_record_ = 0;  // and the record it edits
  CQVRect* border_inner_ = nullptr;
  CQVRect* border_outer_ = nullptr;
};

// The grid that holds a cell control (its parent's parent); nullptr for a control that is
// not in a grid's column.
CQvSubFile* grid_of(const forms::Control& control);
