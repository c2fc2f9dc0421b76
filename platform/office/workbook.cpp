#include "platform/office/workbook.h"

#include <chrono>
#include <cmath>

namespace office {

namespace {
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / 12 / 30};
}

bool valid_position(int row, int column) { return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns; }

const Cell* Sheet::find(int row, int column) const {
  auto it = cells_.find({row, column});
  return it == cells_.end() ? nullptr : &it->second;
}

void Sheet::set(int row, int column, Cell cell) {
  changed_.insert({row, column});
  if (cell.kind == CellKind::Empty && cell.format == CellFormat{})
    cells_.erase({row, column});
  else
    cells_[{row, column}] = std::move(cell);
}

void Sheet::clear() {
  for (const auto& [pos, cell] : cells_) changed_.insert(pos);
  cells_.clear();
}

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
  const std::chrono::year_month_day d{kDayZero + std::chrono::days{static_cast<long>(std::floor(number))}};
  year = static_cast<int>(d.year());
  month = static_cast<int>(static_cast<unsigned>(d.month()));
  day = static_cast<int>(static_cast<unsigned>(d.day()));
}

}  // namespace office
