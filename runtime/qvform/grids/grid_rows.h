// The grid's view of a table: record numbers with 0 at end of table, the row of a record
// among the live records in the table's current order, and the remembered current table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/names/value.h"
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

// Marks the current record deleted and moves to a neighbouring live record: the next one,
// except that reaching the end of the table or the last record (by number) turns the
// search back to the previous one. On the only live record the pointer ends before the
// first record or at the end of the table. Nothing at the end of the table.
void delete_and_land(tables::Table& table);
// The tag that a grid's sort builds on its temporary table.
inline constexpr const char* kSortTag = "ITMPSORT";
// The key of a sort on a field of the table: a number field by its value, a text field by
// its first text_width characters (0: the whole text), any other field as tags order it.
tables::KeyPart sort_key(const tables::Table& table, const std::string& field, std::size_t text_width);
// The order of a sort: descending for a text that begins with D or d, or the number 1;
// ascending for anything else (also no order at all).
bool descending(const names::Value& order);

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
