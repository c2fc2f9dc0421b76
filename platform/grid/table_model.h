// The rows of the local table open under an alias, as a Qt table model: row i is the live
// record at row i of the table's current order (Table::record_at), so a view over a table of
// any size asks only for the rows it shows, each in logarithmic time. Records marked deleted
// are never rows, whatever tables::hide_deleted() says. The model reads; it writes nothing.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "platform/tables/table.h"

namespace grid {

// One column: its header text, what its cells show and how.
struct Column {
  QString title;
  // A field of the table (any case), or an expression of the evaluator (platform/names)
  // evaluated with the table's work area selected and its pointer on the row's record.
  std::string source;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  int width = 80;  // pixels
};

class TableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TableModel(std::string alias, QObject* parent = nullptr);

  const std::string& alias() const { return alias_; }
  // The table open under the alias; null while none is.
  tables::Table* table() const;

  void set_columns(std::vector<Column> columns);
  const std::vector<Column>& columns() const { return columns_; }

  // Takes in a new set of rows (after the table was emptied, reopened or reordered): views
  // lose their current cell and go back to the top.
  void reset();
  // Takes in rows added or removed and values changed, keeping views where they are: the
  // row count follows the table, and every shown cell is read again.
  void refresh();

  // The record at a row; 0 for none.
  std::uint32_t record_at(int row) const;
  // The row of the table's current record; nullopt at the end of the table, on a deleted
  // record or with no table.
  std::optional<int> row_of_current() const;
  // The row of a record; nullopt for a deleted record or one that is not there.
  std::optional<int> row_of(std::uint32_t recno) const;
  // Puts the table's record pointer on the record at row; false (the pointer unmoved) when
  // there is no such row.
  bool go_to_row(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // The text of a column's cell for the table's current record.
  QString cell_text(tables::Table& table, const Column& column) const;
  int live_rows() const;

  std::string alias_;
  std::vector<Column> columns_;
  int rows_ = 0;  // the count the views were last told
};

}  // namespace grid
