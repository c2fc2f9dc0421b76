// The grid's view of a table: record numbers with 0 at end of table, the row of a record
// among the live records in the table's current order, and the remembered current table.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/tables/tables.h"

namespace grid_rows {

// The current record number; 0 at end of table.
std::uint32_t recno(const tables::Table& table);
// Live records (deleted ones never count).
std::size_t live_count(tables::Table& table);
// The row (from 1) of a live record in the current order; nothing for a deleted or
// missing one.
std::optional<std::size_t> row_of(tables::Table& table, std::uint32_t recno);
// Goes to the record when it is one of the table's; otherwise the pointer stays.
void go_to(tables::Table& table, std::uint32_t recno);

// Remembers the selected work area and selects it again when it ends.
class RememberCurrent {
 public:
  RememberCurrent() : area_(tables::selected()) {}
  ~RememberCurrent() { tables::select(area_); }
  RememberCurrent(const RememberCurrent&) = delete;
  RememberCurrent& operator=(const RememberCurrent&) = delete;

 private:
  int area_;
};

}  // namespace grid_rows
