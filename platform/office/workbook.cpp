/*
 * Stores cells in a map ordered by row and then column, so untouched positions take no room. In a
 * sheet read from a file, set and clear also note the positions they touch, which the xlsx
 * patching later works through. Dates travel as day numbers counted from kDayZero, and shown_text
 * gives the one text form that both text export and column fitting use.
 */
#include "platform/office/workbook.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace office {

namespace {
// Counting from this day gives 1 March 1900 the number 61.
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / 12 / 30};
}

bool valid_position(int row, int column) { return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns; }

const Cell* Sheet::find(int row, int column) const {
  auto it = cells_.find({row, column});
  return it == cells_.end() ? nullptr : &it->second;
}

void Sheet::set(int row, int column, Cell cell) {
  const CellPos pos{row, column};
  // Only a sheet read from a file is patched, by its changed cells.
  if (!part_.empty()) changed_.insert(pos);
  auto at = cells_.lower_bound(pos);
  const bool there = at != cells_.end() && at->first == pos;
  // An Empty cell with a format of its own is still stored. One without erases the entry, and in a
  // sheet from a file the position noted above then makes the patching remove the element.
  if (cell.kind == CellKind::Empty && cell.format == CellFormat{}) {
    if (there) cells_.erase(at);
  } else if (there) {
    at->second = std::move(cell);
  } else {
    cells_.emplace_hint(at, pos, std::move(cell));
  }
}

void Sheet::clear() {
  for (const auto& [pos, cell] : cells_) changed_.insert(pos);
  cells_.clear();
}

void Sheet::fit_columns() { fit_columns(1, kMaxColumns); }

void Sheet::fit_columns(int first, int last) {
  std::map<int, std::size_t> longest;
  for (const auto& [pos, cell] : cells_) {
    if (pos.second < first || pos.second > last) continue;
    // Characters, not bytes: a UTF-8 continuation byte starts none.
    const std::string shown = cell.kind == CellKind::Text ? std::string() : shown_text(cell);
    const std::string& text = cell.kind == CellKind::Text ? cell.text : shown;
    const auto chars =
        static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    std::size_t& width = longest[pos.second];
    width = std::max(width, chars);
  }
  // Two characters of margin, with a ceiling of 255: "año" is 4 bytes but 3 characters, so its
  // width is 5. Columns whose cells show nothing keep their width.
  for (const auto& [column, chars] : longest)
    if (chars > 0) widths_[column] = std::min<double>(static_cast<double>(chars) + 2, 255);
}

std::string shown_text(const Cell& cell) {
  char buf[64];
  switch (cell.kind) {
    case CellKind::Text: return cell.text;
    case CellKind::Number: return std::string(buf, std::to_chars(buf, buf + sizeof buf, cell.number).ptr);
    case CellKind::Date: {
      int y, m, d;
      date_of(cell.number, y, m, d);
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
      return buf;
    }
    case CellKind::Logical: return cell.logical ? "TRUE" : "FALSE";
    case CellKind::Empty: break;
  }
  return {};
}

// The match is exact, case included, and the first one wins. Adding to sheets can invalidate the
// pointer.
Sheet* Workbook::sheet(const std::string& name) {
  for (auto& s : sheets)
    if (s.name() == name) return &s;
  return nullptr;
}

double date_number(int year, int month, int day) {
  const std::chrono::sys_days d{std::chrono::year{year} / month / day};
  return static_cast<double>((d - kDayZero).count());
}

void date_of(double number, int& year, int& month, int& day) {
  // Rounding down rather than towards zero keeps a time on its own day below zero too: -0.25
  // belongs to day -1, 29 December 1899.
  const std::chrono::year_month_day d{kDayZero + std::chrono::days{static_cast<long>(std::floor(number))}};
  year = static_cast<int>(d.year());
  month = static_cast<int>(static_cast<unsigned>(d.month()));
  day = static_cast<int>(static_cast<unsigned>(d.day()));
}

}  // namespace office
