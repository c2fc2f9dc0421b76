// The rows of the grid subfile's temporary table as a Qt model: the live records in the
// table's current order, one column per grid column showing its field.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQvSubFile;

class CQvSubFileModel : public QAbstractTableModel {
 public:
  explicit CQvSubFileModel(CQvSubFile& grid) : grid_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Reads the rows again from the table open under alias (none for an empty alias); the
  // table's record pointer ends where it was.
  void reset(const std::string& alias);
  // The record at row (from 0); 0 outside the rows.
  std::uint32_t record_at(int row) const;
  // The row of the record; nothing for a record that is not shown.
  std::optional<int> row_of(std::uint32_t recno) const;

 private:
  struct Row {
    std::uint32_t recno;
    std::vector<QString> cells;
  };
  CQvSubFile& grid_;
  std::vector<Row> rows_;
};
