// Sheets as delimited text (csv, txt): one line per row, CR LF line ends; a field that
// holds the delimiter, a quote or a line end is quoted with its quotes doubled.
#pragma once

#include <string>

#include "platform/office/workbook.h"

namespace office {

// Writes the sheet from row 1 and column 1 to its last cell; dates as dd/mm/yyyy,
// logical values as TRUE and FALSE. False with a text in error.
bool write_text(const Sheet& sheet, const std::string& path, char delimiter, std::string& error);
// Reads a file into one sheet named after it; a field that is a whole number text
// becomes a Number, every other one Text. False with a text in error.
bool read_text(const std::string& path, char delimiter, Workbook& out, std::string& error);

}  // namespace office
