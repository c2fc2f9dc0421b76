// The grid control: a table view over a TableModel with rows of one fixed height, a header
// of a fixed height, scrolling a whole row at a time, and the events the runtime's grids
// build on. Rows and columns are numbered from 0; points are in the view's own coordinates.
//
// Every change of the current cell, by key, mouse or call, first asks
// current_cell_about_to_change(), which may refuse it: the current cell then stays. After an
// accepted change, the table's record pointer goes to the new row's record and
// current_cell_changed() is called. Mouse presses are told before the view acts on them
// (so the runtime sees where a press fell before it moves the current cell), those on the
// vertical scroll bar too.
#pragma once

#include <QPoint>
#include <QRect>
#include <QTableView>

#include "platform/grid/table_model.h"

namespace grid {

// The parts of the grid under a point (hit_test).
namespace part {
inline constexpr int kElsewhere = 0;
inline constexpr int kColumnHeader = 1;
inline constexpr int kCell = 3;
inline constexpr int kVerticalScrollBar = 17;
}  // namespace part

// Directions of scroll(): one line up or down, one page up or down.
namespace direction {
inline constexpr int kLineUp = 0;
inline constexpr int kLineDown = 1;
inline constexpr int kPageUp = 2;
inline constexpr int kPageDown = 3;
}  // namespace direction

struct Hit {
  int part = part::kElsewhere;
  int row = -1;     // for a cell
  int column = -1;  // for a cell or a column header
};

class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);

  // The model whose rows the view shows (not owned); its columns' widths are applied
  // whenever it is reset.
  void set_table_model(TableModel* model);
  TableModel* table_model() const { return model_; }

  void set_row_height(int pixels);
  int row_height() const { return row_height_; }
  void set_header_height(int pixels);
  int header_height() const { return header_height_; }
  // Whole rows that fit below the header.
  int visible_rows() const;

  // The first row shown.
  int top_row() const;
  void set_top_row(int row);
  // Scrolls as the scroll bar would (directions above), then calls scrolled(); a line at a
  // time, a page being visible_rows() lines. Other directions do nothing.
  void scroll(int direction);

  Hit hit_test(QPoint point) const;
  // The rectangle of a cell, for a control placed over it; empty for a cell not shown.
  QRect cell_rect(int row, int column) const;
  // The parent for such a control: the view itself, in whose coordinates cell_rect() is.
  // The control lies above the cells and takes the keys while it has the focus.
  QWidget* cell_parent() { return this; }

  // The current row and column; -1 when there is none.
  int current_row() const;
  int current_column() const;
  // Makes the cell current as a user's move would, through current_cell_about_to_change();
  // false when that refused it or there is no such cell.
  bool activate_cell(int row, int column);
  // Makes the row of the table's current record the current row (the column kept), without
  // asking: the view follows the record pointer. No current row at the end of the table.
  void follow_record();

 signals:
  void CurrentCellChanged(int row, int column);
  void ScrollDone(int direction);
  void GridMousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
  void GridMouseRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
  void HeaderClick(int column);
  void HeaderRightClick(int column, QPoint point);
  void CellRightClick(int row, int column, QPoint point);

 protected:
  // Before the current cell moves to (row, column); false keeps it where it is.
  virtual bool current_cell_about_to_change(int row, int column);
  // After it moved; emits CurrentCellChanged.
  virtual void current_cell_changed(int row, int column);
  // After the view scrolled by the scroll bar, the wheel, a key or scroll(); emits ScrollDone.
  virtual void scrolled(int direction);
  // A press or release of a mouse button on the grid, its header or its vertical scroll
  // bar, before the view acts on it; emits GridMousePress or GridMouseRelease.
  virtual void mouse_pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
  virtual void mouse_released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  class Selection;
  friend class Selection;

  void apply_column_widths();
  void on_scroll_action(int action);
  // Tells the scroll bar action under way, once.
  void report_scroll();
  void show_current_row(const QModelIndex& current);

  TableModel* model_ = nullptr;
  int row_height_ = 20;
  int header_height_ = 24;
  bool following_ = false;      // a move that asks nobody (follow_record)
  int pending_direction_ = -1;  // the direction of the scroll bar action under way
};

}  // namespace grid
