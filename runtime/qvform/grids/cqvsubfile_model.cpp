/*
 * Keeps a text copy of the table's live records, so that the view can paint without moving the
 * table's record pointer. reset() walks the table once in its current order and formats each grid
 * column's field; everything the view asks for afterwards is answered from that copy. A change in
 * the table or in a column's field therefore shows only after another reset. Each row also keeps
 * its record number, which lets the grid translate between view rows, counted from 0, and table
 * records.
 */
#include "runtime/qvform/grids/cqvsubfile_model.h"

#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/grids/cqvsubfile.h"

namespace {

// An unknown or empty field name gives an empty cell. Trailing blanks of text are dropped, and a
// number is formatted with its field's width and decimals, then trimmed; a width of 0 falls back
// to 20.
QString cell_text(const tables::Table& table, const std::string& field) {
  if (field.empty() || !table.has_field(field)) return {};
  const tables::Value v = table.value(field);
  if (const auto* text = std::get_if<std::string>(&v)) return QString::fromStdString(values::rtrim(*text));
  if (const auto* number = std::get_if<double>(&v)) {
    for (const tables::Field& f : table.fields())
      if (values::iequals(f.name, field))
        return QString::fromStdString(values::alltrim(values::number_to_text(*number, f.width > 0 ? f.width : 20, f.decimals)));
    return QString::fromStdString(values::shortest_text(*number));
  }
  if (const auto* logical = std::get_if<bool>(&v)) return *logical ? ".T." : ".F.";
  if (const auto* date = std::get_if<values::Date>(&v)) return QString::fromStdString(values::date_to_text(*date));
  return QString::fromStdString(values::datetime_to_text(std::get<values::DateTime>(v)));
}

}  // namespace

int CQvSubFileModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CQvSubFileModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.ColumnCount(); }

QVariant CQvSubFileModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  // The column count comes live from the grid while the cells are a copy, so a column added since
  // the last reset has no cell yet.
  if (role == Qt::DisplayRole && index.column() < static_cast<int>(row.cells.size()))
    return row.cells[static_cast<std::size_t>(index.column())];
  return {};
}

QVariant CQvSubFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Qt counts sections from 0, the grid's columns from 1.
  if (const CQvColumn* column = grid_.Columns(section + 1)) return QString::fromStdString(column->Header1().Caption);
  return {};
}

void CQvSubFileModel::reset(const std::string& alias) {
  beginResetModel();
  rows_.clear();
  if (tables::Table* table = alias.empty() ? nullptr : tables::find(alias)) {
    const bool was_eof = table->eof();
    const bool was_bof = table->bof();
    const std::uint32_t was = table->recno();
    table->go_top();
    while (!table->eof()) {
      if (!table->deleted()) {
        Row row{table->recno(), {}};
        for (int c = 1; c <= grid_.ColumnCount(); ++c) row.cells.push_back(cell_text(*table, grid_.Columns(c)->ControlSource));
        rows_.push_back(std::move(row));
      }
      table->skip(1);
    }
    // A pointer that was at the end needs no restoring, as the walk stops there. Otherwise go_to
    // brings back the record, and the extra skip(-1) brings back the beginning-of-file state,
    // which go_to alone would lose.
    if (!was_eof && was >= 1 && was <= table->record_count()) {
      table->go_to(was);
      if (was_bof) table->skip(-1);
    }
  }
  endResetModel();
}

std::uint32_t CQvSubFileModel::record_at(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].recno : 0;
}

std::optional<int> CQvSubFileModel::row_of(std::uint32_t recno) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].recno == recno) return static_cast<int>(i);
  return std::nullopt;
}
