/*
 * Small helpers for moving around a grid's table and describing its sort order. Record number 0
 * stands for "no record": recno answers it at the end of the table, and go_to ignores it.
 */
#include "runtime/qvform/grids/grid_rows.h"

#include <algorithm>

#include "platform/values/text.h"

namespace grid_rows {

std::uint32_t recno(const tables::Table& table) { return table.eof() ? 0 : table.recno(); }

std::size_t live_count(tables::Table& table) { return table.live_count(); }

std::optional<std::size_t> row_of(tables::Table& table, std::uint32_t wanted) {
  // The table counts rows from 0 and the callers from 1.
  const std::optional<std::size_t> row = table.row_of(wanted);
  return row ? std::optional<std::size_t>(*row + 1) : std::nullopt;
}

void go_to(tables::Table& table, std::uint32_t recno) {
  if (recno >= 1 && recno <= table.record_count()) table.go_to(recno);
}

void delete_and_land(tables::Table& table) {
  if (table.eof()) return;
  table.mark_deleted();
  bool forward = true;
  while (!table.bof() && !table.eof() && table.deleted()) {
    table.skip(forward ? 1 : -1);
    // The last record is not accepted as a landing place going forward. With records 1 to 5 in
    // natural order and deleted ones visible, deleting 4 steps to 5, back to 4, then on to 3.
    if (forward && (table.eof() || table.recno() == table.record_count()) && !table.bof()) {
      table.skip(-1);
      forward = false;
    }
  }
}

tables::KeyPart sort_key(const tables::Table& table, const std::string& field, std::size_t text_width) {
  for (const tables::Field& f : table.fields()) {
    if (!values::iequals(f.name, field)) continue;
    switch (f.type) {
      case tables::FieldType::number:
      case tables::FieldType::floating:
      case tables::FieldType::integer: return {field, 0, true};
      case tables::FieldType::text:
        // The width is capped at the field's own: 30 asked of a field of 10 gives 10.
        return {field, text_width == 0 ? 0 : std::min<std::size_t>(text_width, f.width), false};
      default: return {field, 0, false};
    }
  }
  return {field, 0, false};
}

bool descending(const names::Value& order) {
  if (const auto* text = std::get_if<std::string>(&order))
    return !text->empty() && ((*text)[0] == 'D' || (*text)[0] == 'd');
  if (const auto* number = std::get_if<double>(&order)) return *number == 1;
  return false;
}

}  // namespace grid_rows
