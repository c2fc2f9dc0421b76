// The rows of a grid written into a spreadsheet file through QVXlsCre (xls_export.h), for
// the grid's context menu: the rows that the grid has not loaded yet are loaded first, the
// live rows go in the grid's current order under the captions of its columns (a field that
// no column shows goes under its own name), and the grid's table, its record pointer and
// the selected work area are left as they were.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CQvSubFile;

// Loads what the grid has not fetched yet, so that a listing or an export is never a part
// of its rows taken for the whole; the grid's row stays where it was.
void load_rest(CQvSubFile& grid);

// The titles of the export of the table open under alias, one per field in field order:
// the caption of the grid's first column whose ControlSource names the field, else the
// field's name. grid may be nullptr (every title is a field's name).
// REQUIRES: a table is open under alias.
std::vector<std::string> export_titles(const std::string& alias, const CQvSubFile* grid);

// Writes the table open under alias (the temporary table of grid, when grid is not
// nullptr; a transaction grid's insertion row is left out) into file, a new workbook, from
// A1, and answers whether the file was written; QVXlsCre showed why not.
// REQUIRES: a table is open under alias; file does not exist yet.
bool export_grid_rows(const std::string& alias, CQvSubFile* grid, const std::filesystem::path& file);

// Writes the rows as export_grid_rows does into target (a name without an extension gets
// ".xlsx"; ".csv" and ".txt" are delimited text), in place of the file there: an existing
// target must be a workbook or text file that can be read (an old binary .xls never is),
// and it is replaced whole or not at all. False when nothing was written, with the reason
// in error, or error empty when QVXlsCre has shown it.
bool export_grid_file(const std::string& alias, CQvSubFile* grid, std::filesystem::path target, std::string& error);
