/*
 * Keeps open workbooks in a map from handle to file name and contents, and carries out each
 * operation on the workbook its handle finds. Methods first look up the handle, then check their
 * arguments, and only then change anything; nearly all leave through done(), which records the
 * code. Cell operations work on the sheet at the workbook's active index, which selectsheet moves.
 * Edits stay in memory until save, and a window is refreshed only by another call of show. The
 * display is one pointer shared by all instances.
 */
#include "platform/office/spreadsheet_component.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/office/files.h"
#include "platform/values/text.h"

namespace office {

namespace {

// Not owned here: whoever installs a display must keep it alive while it is set, and set null
// before destroying it.
WorkbookDisplay* g_display = nullptr;

// The platform's RGB numbers and the workbook's 0xRRGGBB.
double rgb_number(std::uint32_t rrggbb) {
  // The two forms hold red and blue at opposite ends: 0xFF8000 has r 255, g 128, b 0 and becomes
  // 255 + 256 x 128 = 33023.
  const std::uint32_t r = (rrggbb >> 16) & 0xFF, g = (rrggbb >> 8) & 0xFF, b = rrggbb & 0xFF;
  return static_cast<double>(r + 256 * g + 65536 * b);
}
std::uint32_t rrggbb_of(double rgb) {
  // Values above white are capped at 16777215 and fractions dropped. The caller must exclude
  // negatives, as putformat does, because converting them to an unsigned integer is undefined.
  // 33023 gives back 0xFF8000.
  const auto n = static_cast<std::uint32_t>(std::min(rgb, 16777215.0));
  const std::uint32_t r = n & 0xFF, g = (n >> 8) & 0xFF, b = (n >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

double day_number(const values::Date& d) { return date_number(d.year, d.month, d.day); }

names::Value value_of(const Cell* cell) {
  if (!cell) return std::string();
  switch (cell->kind) {
    case CellKind::Text: return cell->text;
    case CellKind::Number: return cell->number;
    case CellKind::Logical: return cell->logical;
    case CellKind::Date: {
      values::Date d;
      date_of(cell->number, d.year, d.month, d.day);
      // The whole part of the number is the day and the fraction the time of day: .75 is 64800
      // seconds, or 18:00:00. A number without a fraction reads as a plain date.
      const double fraction = cell->number - std::floor(cell->number);
      if (fraction <= 0) return d;
      // Rounds rather than truncates, since a stored fraction is rarely exact and would otherwise
      // lose a second. The test below keeps the hour within 0 to 23.
      const auto seconds = static_cast<int>(std::lround(fraction * 86400));
      if (seconds >= 86400) return d;
      return values::DateTime{d, seconds / 3600, seconds / 60 % 60, seconds % 60};
    }
    case CellKind::Empty: break;
  }
  return std::string();
}

// Sheet names that spreadsheet programs accept.
bool valid_sheet_name(const std::string& name) {
  if (name.empty() || name.size() > 31) return false;
  return name.find_first_of(":\\/?*[]") == std::string::npos;
}

}  // namespace

WorkbookDisplay* workbook_display() { return g_display; }
void set_workbook_display(WorkbookDisplay* display) { g_display = display; }

// The pointer stays valid while other workbooks are opened or closed, because map entries do not
// move; it ends with the erase in close().
SpreadsheetComponent::Open* SpreadsheetComponent::find(int handle) {
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

// The workbook is built in a local and enters the map only once complete, so a failure leaves
// handle untouched and uses up no number. Opening the same file twice gives two independent
// workbooks.
int SpreadsheetComponent::OpenWithHandle(const std::string& file, names::Value& handle) {
  Open open{file, {}};
  std::string error;
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined counts as not existing and
  // takes the new-workbook branches.
  if (std::filesystem::exists(file, ec)) {
    if (!open_workbook(file, delimiter_char(), open.workbook, error)) return done(kCannotOpen);
  } else if (!values::alltrim(templatefile).empty()) {
    if (!open_workbook(values::alltrim(templatefile), delimiter_char(), open.workbook, error)) return done(kCannotOpen);
    // A copy of the template: written as a new file, not as a patch of the template's.
    Workbook fresh;
    // Only sheet names, cells with their formats, and the active index are carried over. The
    // source of the fresh workbook is left unset, which save() relies on to tell a new file from
    // one to patch.
    for (const Sheet& s : open.workbook.sheets) {
      Sheet copy(s.name());
      for (const auto& [pos, cell] : s.cells()) copy.set(pos.first, pos.second, cell);
      fresh.sheets.push_back(std::move(copy));
    }
    fresh.active = open.workbook.active;
    open.workbook = std::move(fresh);
  } else {
    // Other methods index sheets[active] without a check, so a workbook must never be without a
    // sheet.
    open.workbook.sheets.emplace_back("Sheet1");
  }
  // Numbers are not reused after close(), so an old handle is refused instead of reaching a newer
  // workbook.
  const int h = next_handle_++;
  open_.emplace(h, std::move(open));
  handle = static_cast<double>(h);
  return done(kDone);
}

// A display that answers false is reported with the same code as having none.
int SpreadsheetComponent::show(int handle) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!g_display) return done(kNoDisplay);
  return done(g_display->show(handle, open->file, open->workbook) ? kDone : kNoDisplay);
}

int SpreadsheetComponent::hide(int handle) {
  if (!find(handle)) return done(kNoSuchWorkbook);
  if (!g_display) return done(kNoDisplay);
  g_display->hide(handle);
  return done(kDone);
}

int SpreadsheetComponent::close(int handle) {
  if (!find(handle)) return done(kNoSuchWorkbook);
  // The window goes first, while the workbook it shows still exists. Having no display is no
  // failure here, unlike in show() and hide().
  if (g_display) g_display->close(handle);
  open_.erase(handle);
  return done(kDone);
}

int SpreadsheetComponent::clear(int handle) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  open->workbook.sheets[open->workbook.active].clear();
  return done(kDone);
}

int SpreadsheetComponent::save(int handle) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  // Checked before the columns are fitted, so a refused save leaves the workbook as it was.
  if (readonly) return done(kReadOnly);
  if (autofit)
    for (Sheet& s : open->workbook.sheets) s.fit_columns();
  std::string error;
  if (!save_workbook(open->workbook, open->file, delimiter_char(), error)) return done(kCannotSave);
  // What is now in an xlsx file is what a later save patches.
  if (open->workbook.source.empty() && !is_text_name(open->file)) {
    // Reading back replaces the workbook's contents, so the caller's selected sheet is held across
    // it. References to sheets or cells taken earlier through getworkbook() do not survive this
    // step.
    const std::size_t active = open->workbook.active;
    if (!open_workbook(open->file, delimiter_char(), open->workbook, error)) return done(kCannotOpen);
    open->workbook.active = active;
  }
  return done(kDone);
}

int SpreadsheetComponent::get(int handle, int row, int column, names::Value& value) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!valid_position(row, column)) return done(kBadCell);
  // Reached only for a valid handle and position; after a failure both value and last_value_ keep
  // what they held.
  last_value_ = value_of(open->workbook.sheets[open->workbook.active].find(row, column));
  value = last_value_;
  return done(kDone);
}

int SpreadsheetComponent::getformat(int handle, int row, int column, names::Value& colour, names::Value& font,
                                    names::Value& size) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!valid_position(row, column)) return done(kBadCell);
  const Cell* cell = open->workbook.sheets[open->workbook.active].find(row, column);
  const CellFormat format = cell ? cell->format : CellFormat{};
  // An explicit black also comes out as 0, so callers cannot tell it from the automatic colour.
  colour = format.colour ? rgb_number(*format.colour) : 0.0;
  font = format.font;
  size = format.size;
  return done(kDone);
}

int SpreadsheetComponent::put(int handle, int row, int column, const names::Value& value) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!valid_position(row, column)) return done(kBadCell);
  Sheet& sheet = open->workbook.sheets[open->workbook.active];
  Cell cell;
  // A fresh cell replaces the old one, so no content of the former kind lingers; only the format
  // is taken over.
  if (const Cell* old = sheet.find(row, column)) cell.format = old->format;
  if (const auto* text = std::get_if<std::string>(&value)) {
    cell.kind = CellKind::Text;
    cell.text = *text;
  } else if (const auto* number = std::get_if<double>(&value)) {
    cell.kind = CellKind::Number;
    cell.number = *number;
  } else if (const auto* logical = std::get_if<bool>(&value)) {
    cell.kind = CellKind::Logical;
    cell.logical = *logical;
  } else if (const auto* date = std::get_if<values::Date>(&value)) {
    // An empty date, like the null value, sets no kind or content, so the cell ends up blank.
    if (!date->empty()) {
      cell.kind = CellKind::Date;
      cell.number = day_number(*date);
    }
  } else if (const auto* when = std::get_if<values::DateTime>(&value)) {
    if (!when->empty()) {
      cell.kind = CellKind::Date;
      // Dividing by 86400.0 keeps the fraction that integer division would lose: 06:00:00 is 21600
      // / 86400 = 0.25 of a day. value_of() reverses this.
      cell.number = day_number(when->date) + (when->hour * 3600 + when->minute * 60 + when->second) / 86400.0;
    }
  }
  sheet.set(row, column, std::move(cell));
  return done(kDone);
}

int SpreadsheetComponent::putformat(int handle, int row, int column, int height, int width, double colour,
                                    const std::string& font, double size) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  // Checking the two opposite corners covers every cell between them, and nothing is formatted if
  // either is outside. Row 3 with height 2 ends at row 4.
  if (height < 1 || width < 1 || !valid_position(row, column) || !valid_position(row + height - 1, column + width - 1))
    return done(kBadCell);
  Sheet& sheet = open->workbook.sheets[open->workbook.active];
  const std::string name = values::alltrim(font);
  for (int r = row; r < row + height; ++r)
    for (int c = column; c < column + width; ++c) {
      Cell cell;
      // Starts from the whole old cell, so its content survives; a position without a cell starts
      // from a default one.
      if (const Cell* old = sheet.find(r, c)) cell = *old;
      if (colour >= 0) cell.format.colour = rrggbb_of(colour);
      if (!name.empty()) cell.format.font = name;
      if (size > 0) cell.format.size = size;
      sheet.set(r, c, std::move(cell));
    }
  return done(kDone);
}

int SpreadsheetComponent::type(int handle, int row, int column, names::Value& type) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!valid_position(row, column)) return done(kBadCell);
  const Cell* cell = open->workbook.sheets[open->workbook.active].find(row, column);
  const CellKind kind = cell ? cell->kind : CellKind::Empty;
  // Indexed by the numeric value of CellKind, so the letters must follow that enum's order: empty,
  // text, number, date, logical.
  static constexpr const char* kLetters[] = {"U", "C", "N", "D", "L"};
  type = std::string(kLetters[static_cast<int>(kind)]);
  return done(kDone);
}

int SpreadsheetComponent::printout(int handle, double preview) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!g_display) return done(kNoDisplay);
  return done(g_display->print(open->file, open->workbook, preview != 0) ? kDone : kNoDisplay);
}

int SpreadsheetComponent::selectsheet(int handle, const std::string& name) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  auto& sheets = open->workbook.sheets;
  // Compares without regard to case and takes the first match. When none matches, the selection
  // stays where it was.
  auto it = std::find_if(sheets.begin(), sheets.end(),
                         [&](const Sheet& s) { return values::upper(s.name()) == values::upper(name); });
  if (it == sheets.end()) return done(kNoSuchSheet);
  open->workbook.active = static_cast<std::size_t>(it - sheets.begin());
  return done(kDone);
}

int SpreadsheetComponent::renamesheet(int handle, const std::string& name) {
  Open* open = find(handle);
  if (!open) return done(kNoSuchWorkbook);
  if (!valid_sheet_name(name)) return done(kBadSheetName);
  auto& sheets = open->workbook.sheets;
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (i != open->workbook.active && values::upper(sheets[i].name()) == values::upper(name))
      return done(kBadSheetName);
  sheets[open->workbook.active].rename(name);
  return done(kDone);
}

int SpreadsheetComponent::runmacro(int handle, const std::string&) {
  if (!find(handle)) return done(kNoSuchWorkbook);
  // Resets the value read through macroreturnvalue(), so it is false after the call whatever macro
  // was named.
  macro_return_ = false;
  return done(kNoMacros);
}

// Leaves error() unchanged. The workbook remains owned by the component, and the pointer is good
// until close() of that handle.
Workbook* SpreadsheetComponent::getworkbook(int handle) {
  Open* open = find(handle);
  return open ? &open->workbook : nullptr;
}

}  // namespace office
