/*
 * Forwards spreadsheet calls to one shared component, turning the caller's handles, rows and
 * columns into whole numbers on the way. QvExcelApp makes the component at the first call, and
 * every procedure reaches it through that function. The long forms of qvXGet and qvXPut chain two
 * steps, value and then format, and skip the second when the first fails. The option setters write
 * fields of the shared component, not of one workbook.
 */
#include "runtime/qvoffice/qvexcel.h"

#include <memory>

#include "platform/values/text.h"
#include "runtime/qvoffice/viewer_window.h"
#include "runtime/qvoffice/workbook_viewer.h"

office::SpreadsheetComponent& QvExcelApp() {
  static std::unique_ptr<office::SpreadsheetComponent> qvexcelinstance;
  if (!qvexcelinstance) {
    qvexcelinstance = std::make_unique<office::SpreadsheetComponent>();
    // The viewer is only the fallback: a display set before the first call is kept. The test runs
    // once, when the component is made.
    if (!office::workbook_display()) office::set_workbook_display(&workbook_viewer());
  }
  return *qvexcelinstance;
}

int qvXOpen(const std::string& file, names::Value& handle) { return QvExcelApp().OpenWithHandle(file, handle); }
// The steps that take just a handle convert it and give back the component's code untouched.
int qvXShow(double handle) { return QvExcelApp().show(whole_number(handle)); }
int qvXHide(double handle) { return QvExcelApp().hide(whole_number(handle)); }
int qvXClose(double handle) { return QvExcelApp().close(whole_number(handle)); }
int qvXClear(double handle) { return QvExcelApp().clear(whole_number(handle)); }
int qvXSave(double handle) { return QvExcelApp().save(whole_number(handle)); }

int qvXGet(double handle, double row, double column, names::Value& value) {
  office::SpreadsheetComponent& x = QvExcelApp();
  names::Value scratch;
  const int code = x.get(whole_number(handle), whole_number(row), whole_number(column), scratch);
  // The answer is taken from lastvalue(), not from scratch, and is assigned whatever the code, so
  // the caller's variable is overwritten after a failed read too.
  value = x.lastvalue();
  return code;
}

// The value comes before the row here, while the short form has it last; the argument count tells
// the overloads apart.
int qvXGet(double handle, names::Value& value, double row, double column, names::Value& font, names::Value& size,
           names::Value& colour) {
  office::SpreadsheetComponent& x = QvExcelApp();
  names::Value scratch;
  const int code = x.get(whole_number(handle), whole_number(row), whole_number(column), scratch);
  value = x.lastvalue();
  // Leaving here keeps font, size and colour as the caller had them.
  if (code != office::kDone) return code;
  // The font is collected in a scratch that starts as an empty string and is copied out whatever
  // the format step answers. Size and colour are handed to the component directly.
  names::Value scratch_font = std::string();
  const int format = qvXGetFormat(handle, row, column, colour, scratch_font, size);
  font = scratch_font;
  return format;
}

int qvXGetFormat(double handle, double row, double column, names::Value& colour, names::Value& font,
                 names::Value& size) {
  return QvExcelApp().getformat(whole_number(handle), whole_number(row), whole_number(column), colour, font, size);
}

// Makes no format call, unlike the long form below.
int qvXPut(double handle, double row, double column, const names::Value& value) {
  return QvExcelApp().put(whole_number(handle), whole_number(row), whole_number(column), value);
}

int qvXPut(double handle, const names::Value& value, double row, double column, const std::string& font, double size,
           double colour) {
  const int code = QvExcelApp().put(whole_number(handle), whole_number(row), whole_number(column), value);
  if (code != office::kDone) return code;
  // A height and width of 1 limit the format to the cell just written. When this step fails its
  // code is the answer, and nothing here takes the written value back.
  return qvXPutFormat(handle, row, column, 1, 1, colour, values::alltrim(font), size);
}

// Font and size are optional for direct callers, who get an empty name and -1 passed on. The font
// from the long qvXPut arrives trimmed, and a second trim does not change it.
int qvXPutFormat(double handle, double row, double column, double height, double width, double colour,
                 const std::string& font, double size) {
  return QvExcelApp().putformat(whole_number(handle), whole_number(row), whole_number(column), whole_number(height),
                                whole_number(width), colour, values::alltrim(font), size);
}

int qvXType(double handle, double row, double column, names::Value& type) {
  return QvExcelApp().type(whole_number(handle), whole_number(row), whole_number(column), type);
}

int qvXPrint(double handle, double preview) { return QvExcelApp().printout(whole_number(handle), preview); }
int qvXSelectSheet(double handle, const std::string& name) {
  return QvExcelApp().selectsheet(whole_number(handle), values::alltrim(name));
}
int qvXRenameSheet(double handle, const std::string& name) {
  return QvExcelApp().renamesheet(whole_number(handle), name);
}

// As in the other option setters, nothing resets the error beforehand: the answer is whatever the
// component holds once the field is assigned.
int qvXReadOnly(bool value) {
  office::SpreadsheetComponent& x = QvExcelApp();
  x.readonly = value;
  return x.error();
}

int qvXTemplate(const std::string& file) {
  office::SpreadsheetComponent& x = QvExcelApp();
  x.templatefile = values::alltrim(file);
  return x.error();
}

int qvXDspMsg(bool value) {
  office::SpreadsheetComponent& x = QvExcelApp();
  x.displaymessages = value;
  return x.error();
}

int qvXAutoFit(bool value) {
  office::SpreadsheetComponent& x = QvExcelApp();
  x.autofit = value;
  return x.error();
}

int qvXDelimiter(const std::string& value) {
  office::SpreadsheetComponent& x = QvExcelApp();
  x.delimiter = value;
  return x.error();
}

// The arguments are accepted so that calls with them compile, but they go no further. The answer
// comes from error(), not from runmacro's own result.
int qvXRunMacro(double handle, const std::string& macro, const std::vector<names::Value>&) {
  office::SpreadsheetComponent& x = QvExcelApp();
  x.runmacro(whole_number(handle), macro);
  return x.error();
}

int qvXMacroReturnValue(names::Value& value) {
  office::SpreadsheetComponent& x = QvExcelApp();
  // Fetched before the error is read, so that the code returned also covers this step.
  value = x.macroreturnvalue();
  return x.error();
}

// The code goes out twice, as a number in the caller's variable and as the answer; the two agree.
int qvXError(names::Value& error) {
  const int code = QvExcelApp().error();
  error = static_cast<double>(code);
  return code;
}

office::Workbook* qvXGetWorkBook(double handle) { return QvExcelApp().getworkbook(whole_number(handle)); }
