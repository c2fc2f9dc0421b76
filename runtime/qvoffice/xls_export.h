// Moving data between local tables and spreadsheet files: QVXlsCre writes every record of a
// table (a named file, an open table, or the grid's temporary table that qvsubf names)
// under a bold title row from a chosen cell; QVXlsVie shows a spreadsheet file; QVXlsVal
// writes one value with its format into one cell of one.
//
// Sheet names: a name without a point gets ".xlsx"; every file is written as xlsx content
// (an ".xls" name too), through the spreadsheet component. Failures are shown in a message
// box with an OK button, in English whatever the message language, and end the procedure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/names/value.h"
#include "platform/office/workbook.h"
#include "platform/tables/table.h"

// A row or column below 1 counts as 1; visible 1 opens the written file with the desktop's
// spreadsheet program, any other number leaves it closed. Titles that are missing (or a
// list shorter than the fields) fall back to the fields' names.
void QVXlsCre(const std::string& sheet, double row = 1, double column = 1,
              const std::vector<std::string>* titles = nullptr, double visible = 1,
              const std::optional<std::string>& table = std::nullopt,
              const std::optional<std::string>& alias = std::nullopt);

// Writes the title row at row and the table's records from the current one to its end
// below it, each field at column plus its position less 1; row is left on the first row
// after the data.
void qvSheetLoad(office::Sheet& sheet, double& row, int column, const std::vector<std::string>* titles,
                 tables::Table& table);

void QVXlsVie(const std::string& sheet);

void QVXlsVal(const std::string& sheet, const names::Value& value, double row = 1, double column = 1,
              double visible = 1, const std::string& font = "Arial", double size = 10, double colour = -1);
