// xsubfile(mode): what the grid's context menu runs (gridmenu.h): "PRN" lists the grid on
// the printer, an empty mode (the menu's call without an argument) exports it to a file,
// "MSE" opens it in the spreadsheet program.
//
// The application supplies its own by registering a text procedure named "xsubfile"
// (names::text_procedures(); the argument is the mode, empty for none), which then
// replaces the runtime's default. It receives no reference to the grid: the grid subfile
// publishes the alias of its temporary table in the variable qvsubf.
//
// The runtime's default works on the grid whose alias qvsubf holds, after loading any rows
// the grid has not fetched yet (grid_export.h). "PRN" lists its rows, its columns under
// their captions, in the report library's preview. "MSE" writes them into a new workbook
// in the private temporary directory (platform/tables/temp_dir.h) and opens it with the
// desktop's spreadsheet program. The empty mode asks for a file to write (the dialogs'
// save question: an xlsx workbook, or csv or txt text) and writes them there in place of
// what was there (export_grid_file); a cancel writes nothing. Without such a grid each
// says so in the message language.
#pragma once

#include <string>

void xsubfile(const std::string& mode);

// The runtime's default, which xsubfile() runs when the application registered none.
void default_xsubfile(const std::string& mode);
