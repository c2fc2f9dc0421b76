/*
 * Copies table records into a workbook file, and shows or edits an existing sheet file through the
 * qvX calls. QVXlsCre works on an office::Workbook directly: source_table picks the table,
 * qvSheetLoad fills the sheet, and the book is saved before the desktop opens it. QVXlsVie and
 * QVXlsVal instead get a handle from open_sheet and pass it on. Selecting the source changes the
 * current table, and loading leaves that table at its end.
 */
#include "runtime/qvoffice/xls_export.h"

#include <filesystem>

#include "platform/desktop/dialogs.h"
#include "platform/names/variables.h"
#include "platform/office/files.h"
#include "platform/shell/desktop.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvoffice/qvexcel.h"

namespace {

void say(const std::string& text) { desktop::dialogs().message_box(text, "", desktop::box::kOk); }

// NaN fails the comparison and so also becomes 1.
double at_least_one(double n) { return n >= 1 ? n : 1; }

// The sheet's file name: trimmed, with ".xlsx" when it has no point.
std::string sheet_file(const std::string& sheet) {
  const std::string name = values::alltrim(sheet);
  return name.find('.') == std::string::npos ? name + ".xlsx" : name;
}

// Maps the value's type to a cell kind. An empty date, or a type not tested here, leaves the cell
// as constructed.
office::Cell cell_of(const tables::Value& value) {
  office::Cell cell;
  if (const auto* s = std::get_if<std::string>(&value)) {
    cell.kind = office::CellKind::Text;
    cell.text = *s;
  } else if (const auto* n = std::get_if<double>(&value)) {
    cell.kind = office::CellKind::Number;
    cell.number = *n;
  } else if (const auto* b = std::get_if<bool>(&value)) {
    cell.kind = office::CellKind::Logical;
    cell.logical = *b;
  } else if (const auto* d = std::get_if<values::Date>(&value)) {
    if (!d->empty()) {
      cell.kind = office::CellKind::Date;
      cell.number = office::date_number(d->year, d->month, d->day);
    }
  } else if (const auto* t = std::get_if<values::DateTime>(&value)) {
    if (!t->empty()) {
      cell.kind = office::CellKind::Date;
      // The time is added as a fraction of a day: 18:00:00 is 64800 / 86400, or 0.75.
      cell.number = office::date_number(t->date.year, t->date.month, t->date.day) +
                    (t->hour * 3600 + t->minute * 60 + t->second) / 86400.0;
    }
  }
  return cell;
}

// The table the export reads, selected and on its first record; null after a message.
tables::Table* source_table(const std::optional<std::string>& table, const std::optional<std::string>& alias) {
  // The alias wins over a table name, and qvsubf is read only when neither is given.
  if (alias) {
    // An alias under which no table is open stops the export: exporting whatever table
    // happens to be current would write the wrong data.
    if (!tables::used(*alias)) {
      say("Alias " + values::alltrim(*alias) + " is not in use");
      return nullptr;
    }
    tables::select(*alias);
  } else if (!table) {
    names::Variable* qvsubf = names::find_variable("qvsubf");
    if (!qvsubf) {
      say("Subfile variable does not exist");
      return nullptr;
    }
    const std::string name = values::alltrim(names::to_text(qvsubf->value));
    if (name.empty() || !tables::used(name)) {
      say("Subfile does not exist");
      return nullptr;
    }
    tables::select(name);
  } else {
    const std::string given = values::alltrim(*table);
    const auto point = given.find('.');
    const std::string file = point == std::string::npos ? given + ".dbf" : given;
    // The alias is the part before the first point: both clients and clients.dbf give the file
    // clients.dbf and the alias clients.
    const std::string name = point == std::string::npos ? given : given.substr(0, point);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      say("File does not exist");
      return nullptr;
    }
    // A table already open under that name is reused; otherwise it is opened in a work area picked
    // by select_free, so the current one is not displaced.
    if (tables::used(name)) {
      tables::select(name);
    } else {
      tables::select_free();
      tables::use(file, name);
    }
  }
  tables::Table* t = tables::current();
  if (t) t->go_top();
  return t;
}

// Opens the sheet for QVXlsVie and QVXlsVal: the handle, or nothing after a message.
std::optional<double> open_sheet(const std::string& sheet) {
  const std::string file = sheet_file(sheet);
  std::error_code ec;
  // With an error_code, exists returns false instead of throwing, so a path that cannot be
  // examined is reported as missing too.
  if (!std::filesystem::exists(file, ec)) {
    say("Sheet does not exist");
    return std::nullopt;
  }
  names::Value handle = 0.0;
  qvXOpen(file, handle);
  qvXDspMsg(true);
  names::Value error = 0.0;
  // The handle is used only after this check, because a failed open shows up in the error number.
  if (qvXError(error) != 0) {
    say("Could not open sheet");
    return std::nullopt;
  }
  return std::get<double>(handle);
}

}  // namespace

void qvSheetLoad(office::Sheet& sheet, double& row, int column, const std::vector<std::string>* titles,
                 tables::Table& table) {
  const auto& fields = table.fields();
  const int r = static_cast<int>(row);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    office::Cell title{.kind = office::CellKind::Text};
    // A titles list may be shorter than the fields: with two titles for three fields, the third
    // column takes its field's name.
    title.text = titles && i < titles->size() ? (*titles)[i] : fields[i].name;
    title.format.bold = true;
    sheet.set(r, column + static_cast<int>(i), std::move(title));
  }
  row += 1;
  // Starts at the table's current record, so the caller must position it first; source_table does
  // so with go_top.
  for (; !table.eof(); table.skip()) {
    const int at = static_cast<int>(row);
    for (std::size_t i = 0; i < fields.size(); ++i)
      sheet.set(at, column + static_cast<int>(i), cell_of(table.value(fields[i].name)));
    row += 1;
  }
}

void QVXlsCre(const std::string& sheet, double row, double column, const std::vector<std::string>* titles,
              double visible, const std::optional<std::string>& table, const std::optional<std::string>& alias) {
  row = at_least_one(row);
  column = at_least_one(column);
  // Resolved before the workbook is touched, so a missing source leaves the file as it was.
  tables::Table* source = source_table(table, alias);
  if (!source) return;
  // Made absolute once, so that the check, the save and the desktop's program all get the same
  // full path.
  const std::string file = std::filesystem::absolute(sheet_file(sheet)).string();

  office::Workbook book;
  std::string error;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    // Written over only where the export reaches; a file that is no workbook of ours (an
    // old binary one) is never replaced.
    if (!office::open_workbook(file, ',', book, error)) {
      say(file + " is not a workbook that can be updated: " + error);
      return;
    }
  } else {
    book.sheets.emplace_back("Sheet1");
  }
  office::Sheet& target = book.sheets[std::min(book.active, book.sheets.size() - 1)];
  qvSheetLoad(target, row, static_cast<int>(column), titles, *source);
  // The columns the export wrote fit their contents; the sheet's other columns keep their widths.
  const int first = static_cast<int>(column);
  // The range includes both ends: column 2 with three fields fits columns 2 to 4.
  target.fit_columns(first, first + static_cast<int>(source->fields().size()) - 1);
  if (!office::save_workbook(book, file, ',', error)) {
    say(error);
    return;
  }
  if (visible == 1) {
    const shell::Outcome opened = shell::open_with_desktop(file);
    if (!opened.ok) say(opened.error);
  }
}

void QVXlsVie(const std::string& sheet) {
  if (const auto handle = open_sheet(sheet)) qvXShow(*handle);
}

void QVXlsVal(const std::string& sheet, const names::Value& value, double row, double column, double visible,
              const std::string& font, double size, double colour) {
  row = at_least_one(row);
  column = at_least_one(column);
  const auto handle = open_sheet(sheet);
  if (!handle) return;
  qvXPut(*handle, value, row, column, font, size, colour);
  // Saved before the handle is shown or closed; with visible 1 the handle stays open.
  qvXSave(*handle);
  if (visible == 1)
    qvXShow(*handle);
  else
    qvXClose(*handle);
}
