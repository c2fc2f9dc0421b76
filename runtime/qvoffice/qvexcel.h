// The spreadsheet procedures of the office procedure file: open a workbook and get its
// handle, show, hide, clear, save, print and close it, read and write cells and their
// formats, select and rename sheets, and set the options of the run's one spreadsheet
// component (platform/office/spreadsheet_component.h, where the codes are listed).
//
// Each procedure answers the component's code for its step (0 done), or for the option
// setters and qvXRunMacro the component's error code read right after the step. Handles,
// rows and columns are the caller's numbers; by-reference arguments are variables'
// values.
#pragma once

#include <string>
#include <vector>

#include "platform/names/value.h"
#include "platform/office/spreadsheet_component.h"

// The run's one component (qvexcelinstance), made on first use and kept until the end.
office::SpreadsheetComponent& QvExcelApp();

int qvXOpen(const std::string& file, names::Value& handle);
int qvXShow(double handle);
int qvXHide(double handle);
int qvXClose(double handle);
int qvXClear(double handle);
int qvXSave(double handle);
// Short form: the cell's value into value.
int qvXGet(double handle, double row, double column, names::Value& value);
// Long form: the value, then (when it was read) the cell's font, size and colour; the
// three stay as they were when the read failed.
int qvXGet(double handle, names::Value& value, double row, double column, names::Value& font, names::Value& size,
           names::Value& colour);
int qvXGetFormat(double handle, double row, double column, names::Value& colour, names::Value& font,
                 names::Value& size);
// Short form: the value into the cell.
int qvXPut(double handle, double row, double column, const names::Value& value);
// Long form: the value, then (when it was written) the cell's font, size and colour.
int qvXPut(double handle, const names::Value& value, double row, double column, const std::string& font, double size,
           double colour);
int qvXPutFormat(double handle, double row, double column, double height, double width, double colour,
                 const std::string& font = "", double size = -1);
int qvXType(double handle, double row, double column, names::Value& type);
int qvXPrint(double handle, double preview = 0);
int qvXSelectSheet(double handle, const std::string& name);
int qvXRenameSheet(double handle, const std::string& name);
int qvXReadOnly(bool value);
int qvXTemplate(const std::string& file);
int qvXDspMsg(bool value);
int qvXAutoFit(bool value);
int qvXDelimiter(const std::string& value);
// Up to 25 arguments after the macro's name; macros are never run (office::kNoMacros).
int qvXRunMacro(double handle, const std::string& macro, const std::vector<names::Value>& arguments = {});
int qvXMacroReturnValue(names::Value& value);
int qvXError(names::Value& error);
// The workbook of the handle, or null.
office::Workbook* qvXGetWorkBook(double handle);
