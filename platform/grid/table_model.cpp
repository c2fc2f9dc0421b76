/*
 * Answers a Qt view's questions about the table found under an alias, one cell at a time. rows_ is
 * the row count last announced to the views; after construction it changes only between the begin
 * and end calls of set_columns(), reset() and refresh(), while record_at() asks the table as it is
 * now. data() moves the record pointer to the row's record, has cell_text() read a field or
 * evaluate an expression, and puts the pointer back.
 */
#include "platform/grid/table_model.h"

#include "platform/desktop/errors.h"
#include "platform/names/expression.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "platform/values/values.h"

namespace grid {
namespace {

// A field's value as its cell shows it.
std::string field_text(const tables::Field& field, const tables::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return values::rtrim(*text);
  if (const auto* number = std::get_if<double>(&value)) {
    const int decimals = field.type == tables::FieldType::integer ? 0 : field.decimals;
    const int width = field.type == tables::FieldType::integer ? 11 : field.width;
    return values::alltrim(values::number_to_text(*number, width, decimals));
  }
  if (const auto* logical = std::get_if<bool>(&value)) return *logical ? ".T." : ".F.";
  if (const auto* date = std::get_if<values::Date>(&value)) return values::date_to_text(*date);
  // Reached only when the kinds above did not match. A further kind added to tables::Value needs
  // its own line before this one, or std::get throws.
  return values::datetime_to_text(std::get<values::DateTime>(value));
}

// Selects the area of a table for a while, as an expression reads the selected one.
class SelectedArea {
 public:
  // The selected area is read in the initializer, before the body selects another; the destructor
  // then goes back to it even when the evaluation in between raises an error.
  explicit SelectedArea(const std::string& alias) : previous_(tables::selected()) { tables::select(alias); }
  ~SelectedArea() { tables::select(previous_); }
  SelectedArea(const SelectedArea&) = delete;
  SelectedArea& operator=(const SelectedArea&) = delete;

 private:
  int previous_;
};

}  // namespace

TableModel::TableModel(std::string alias, QObject* parent) : QAbstractTableModel(parent), alias_(std::move(alias)) {
  // No begin and end calls here: no view can be attached to a model still being built.
  rows_ = live_rows();
}

// Looked up on each call and not kept, so a table closed or reopened under the alias leaves no
// stale pointer here.
tables::Table* TableModel::table() const { return tables::find(alias_); }

void TableModel::set_columns(std::vector<Column> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  rows_ = live_rows();
  endResetModel();
}

void TableModel::reset() {
  beginResetModel();
  rows_ = live_rows();
  endResetModel();
}

// Compares only the counts, so the difference is announced at the end wherever the records really
// changed: going from 5 rows to 7 inserts rows 5 and 6, and back to 5 removes them. The
// dataChanged() that follows covers the rows that shifted.
void TableModel::refresh() {
  const int now = live_rows();
  if (now > rows_) {
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
  } else if (now < rows_) {
    beginRemoveRows({}, now, rows_ - 1);
    rows_ = now;
    endRemoveRows();
  }
  if (rows_ > 0 && !columns_.empty()) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int TableModel::live_rows() const {
  const tables::Table* t = table();
  return t ? static_cast<int>(t->live_count()) : 0;
}

// A negative row is stopped before the cast, which would turn it into a huge unsigned number.
std::uint32_t TableModel::record_at(int row) const {
  const tables::Table* t = table();
  return t && row >= 0 ? t->record_at(static_cast<std::size_t>(row)) : 0;
}

std::optional<int> TableModel::row_of(std::uint32_t recno) const {
  const tables::Table* t = table();
  if (!t) return std::nullopt;
  const auto row = t->row_of(recno);
  return row ? std::optional<int>(static_cast<int>(*row)) : std::nullopt;
}

std::optional<int> TableModel::row_of_current() const {
  const tables::Table* t = table();
  if (!t || t->eof()) return std::nullopt;
  return row_of(t->recno());
}

bool TableModel::go_to_row(int row) {
  tables::Table* t = table();
  const std::uint32_t recno = record_at(row);
  if (!t || recno == 0) return false;
  t->go_to(recno);
  return true;
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString TableModel::cell_text(tables::Table& table, const Column& column) const {
  if (table.has_field(column.source)) {
    for (const auto& f : table.fields())
      if (values::iequals(f.name, values::alltrim(column.source)))
        return QString::fromStdString(field_text(f, table.value(column.source)));
  }
  // Undotted names read fields of the selected area, so this table's area is selected for the
  // evaluation. No resolver is passed.
  const SelectedArea area(alias_);
  return QString::fromStdString(values::alltrim(names::to_text(names::evaluate(column.source))));
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount()) return {};
  const Column& column = columns_[static_cast<std::size_t>(index.column())];
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column.alignment);
  // Other roles are answered before the table is touched, so they cost no pointer move.
  if (role != Qt::DisplayRole) return {};
  tables::Table* t = table();
  const std::uint32_t recno = record_at(index.row());
  if (!t || recno == 0) return {};
  // The row is read where it is and the pointer goes back: painting never moves it.
  const tables::Table::Position was = t->position();
  QString text;
  try {
    t->go_to(recno);
    text = cell_text(*t, column);
  } catch (const desktop::RuntimeError&) {
    // A cell that cannot be read, or whose expression fails, shows nothing; the grid goes on.
  }
  // A separate try, so the pointer is put back after a failed read too, and an error from the
  // restore does not escape into Qt's painting.
  try {
    t->restore(was);
  } catch (const desktop::RuntimeError&) {
  }
  return text;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const Column& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return column.title;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column.alignment);
  return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace grid
