#include "runtime/qvform/grids/grid_rows.h"

namespace grid_rows {

std::uint32_t recno(const tables::Table& table) { return table.eof() ? 0 : table.recno(); }

std::size_t live_count(tables::Table& table) { return table.live_count(); }

std::optional<std::size_t> row_of(tables::Table& table, std::uint32_t wanted) {
  const std::optional<std::size_t> row = table.row_of(wanted);
  return row ? std::optional<std::size_t>(*row + 1) : std::nullopt;
}

void go_to(tables::Table& table, std::uint32_t recno) {
  if (recno >= 1 && recno <= table.record_count()) table.go_to(recno);
}

}  // namespace grid_rows
