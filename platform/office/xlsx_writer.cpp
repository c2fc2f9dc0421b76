/*
 * Writes a Workbook as a new xlsx file through libxlsxwriter. write_new_xlsx builds the book on a
 * temporary file, sheet by sheet with column widths before cells, closes it, and then commits the
 * file to its final path. For each cell, Formats supplies a shared library format and write_cell
 * picks the call that fits its kind. The first library error ends the writing and becomes the
 * caller's text.
 */
#include "platform/office/xlsx_writer.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "platform/office/temp_beside.h"

namespace office {

namespace {

// Cells with an equal key share one library format, so a property that get applies must also be
// compared here, or cells would take on each other's look.
struct FormatKey {
  CellFormat format;
  bool date;
  bool operator<(const FormatKey& o) const {
    return std::tie(format.bold, format.font, format.size, format.colour, date) <
           std::tie(o.format.bold, o.format.font, o.format.size, o.format.colour, o.date);
  }
};

class Formats {
 public:
  explicit Formats(lxw_workbook* wb) : wb_(wb) {}
  lxw_format* get(const Cell& cell) {
    static const CellFormat kPlain;
    const bool date = cell.kind == CellKind::Date;
    // Null stands for the library's default format. A date needs a format even in a plain font, or
    // it would show as a bare number.
    if (!date && cell.format == kPlain) return nullptr;
    const FormatKey key{cell.format, date};
    // A new slot in the map holds null, which marks a format still to be made.
    auto& f = cache_[key];
    if (!f) {
      f = workbook_add_format(wb_);
      if (key.format.bold) format_set_bold(f);
      if (!key.format.font.empty()) format_set_font_name(f, key.format.font.c_str());
      if (key.format.size > 0) format_set_font_size(f, key.format.size);
      if (key.format.colour) format_set_font_color(f, static_cast<lxw_color_t>(*key.format.colour));
      if (key.date) format_set_num_format(f, kDateFormat);
    }
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::map<FormatKey, lxw_format*> cache_;
};

lxw_error write_cell(lxw_worksheet* ws, int row, int column, const Cell& cell, lxw_format* f) {
  // Sheets count rows and columns from 1, the library from 0: cell (1, 1) goes to (0, 0), which is
  // A1.
  const auto r = static_cast<lxw_row_t>(row - 1);
  const auto c = static_cast<lxw_col_t>(column - 1);
  switch (cell.kind) {
    case CellKind::Text: return worksheet_write_string(ws, r, c, cell.text.c_str(), f);
    case CellKind::Number:
    case CellKind::Date: return worksheet_write_number(ws, r, c, cell.number, f);
    case CellKind::Logical: return worksheet_write_boolean(ws, r, c, cell.logical ? 1 : 0, f);
    // The library writes a blank only when it has a format; with null it leaves the cell out.
    case CellKind::Empty: return worksheet_write_blank(ws, r, c, f);
  }
  return LXW_NO_ERROR;
}

// The C library's number format of this thread is C's while it lives: libxlsxwriter writes
// numbers with printf, which would take the user's decimal comma ("1234,5") that no
// spreadsheet program reads.
class CNumbers {
 public:
  CNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0))), before_(c_ ? uselocale(c_) : nullptr) {}
  ~CNumbers() {
    if (!c_) return;
    // The thread must be off the locale before it is freed.
    uselocale(before_);
    freelocale(c_);
  }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  // Must stay declared before before_, whose initialiser reads it.
  locale_t c_;
  locale_t before_;
};

}  // namespace

bool write_new_xlsx(const Workbook& wb, const std::string& path, std::string& error) {
  // Has to outlive workbook_close, which formats the numbers into the sheet parts.
  const CNumbers c_numbers;
  TempBeside temp(path);
  if (!temp.ok(error)) return false;
  lxw_workbook* book = workbook_new(temp.path().c_str());
  if (!book) {
    error = "\"" + path + "\" cannot be written";
    return false;
  }
  Formats formats(book);
  lxw_error status = LXW_NO_ERROR;
  for (std::size_t i = 0; i < wb.sheets.size() && status == LXW_NO_ERROR; ++i) {
    const Sheet& sheet = wb.sheets[i];
    // With a null name the library chooses one itself, such as "Sheet1".
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name().empty() ? nullptr : sheet.name().c_str());
    if (!ws) {
      error = "\"" + path + "\": \"" + sheet.name() + "\" cannot name a sheet";
      workbook_close(book);
      return false;
    }
    if (i == wb.active) worksheet_activate(ws);
    for (const auto& [column, width] : sheet.widths()) {
      const auto c = static_cast<lxw_col_t>(column - 1);
      worksheet_set_column(ws, c, c, width, nullptr);
    }
    for (const auto& [pos, cell] : sheet.cells()) {
      status = write_cell(ws, pos.first, pos.second, cell, formats.get(cell));
      if (status != LXW_NO_ERROR) break;
    }
  }
  // Closed even after a failed cell, as this also frees the book; the cell's error then takes
  // precedence over the one from closing.
  const lxw_error closed = workbook_close(book);
  if (status == LXW_NO_ERROR) status = closed;
  if (status != LXW_NO_ERROR) {
    error = "\"" + path + "\" cannot be written: " + lxw_strerror(status);
    return false;
  }
  return temp.commit(error);
}

}  // namespace office
