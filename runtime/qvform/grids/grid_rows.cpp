#include "runtime/qvform/grids/grid_rows.h"

namespace grid_rows {
namespace {

// Keeps the record pointer where it stands while a walk moves it.
class KeepPointer {
 public:
  explicit KeepPointer(tables::Table& table) : table_(table), recno_(table.recno()), eof_(table.eof()), bof_(table.bof()) {}
  ~KeepPointer() {
    if (eof_) {
      table_.go_bottom();
      if (!table_.eof()) table_.skip(1);
    } else if (recno_ >= 1 && recno_ <= table_.record_count()) {
      table_.go_to(recno_);
      if (bof_) table_.skip(-1);
    }
  }
  KeepPointer(const KeepPointer&) = delete;
  KeepPointer& operator=(const KeepPointer&) = delete;

 private:
  tables::Table& table_;
  std::uint32_t recno_;
  bool eof_;
  bool bof_;
};

}  // namespace

std::uint32_t recno(const tables::Table& table) { return table.eof() ? 0 : table.recno(); }

std::size_t live_count(tables::Table& table) {
  KeepPointer keep(table);
  std::size_t n = 0;
  for (table.go_top(); !table.eof(); table.skip(1))
    if (!table.deleted()) ++n;
  return n;
}

std::optional<std::size_t> row_of(tables::Table& table, std::uint32_t wanted) {
  if (wanted == 0 || wanted > table.record_count()) return std::nullopt;
  KeepPointer keep(table);
  std::size_t row = 0;
  for (table.go_top(); !table.eof(); table.skip(1)) {
    if (table.deleted()) continue;
    ++row;
    if (table.recno() == wanted) return row;
  }
  return std::nullopt;
}

void go_to(tables::Table& table, std::uint32_t recno) {
  if (recno >= 1 && recno <= table.record_count()) table.go_to(recno);
}

}  // namespace grid_rows
