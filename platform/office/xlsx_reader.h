// Reading xlsx workbooks: sheets, shared strings, cell values and the fonts of the cells.
#pragma once

#include <string>

#include "platform/office/workbook.h"

namespace office {

// Reads the workbook; false with a text in error when the file is missing, damaged,
// truncated, not an xlsx package, or would unpack to more than the package limits.
bool read_xlsx(const std::string& path, Workbook& out, std::string& error);

}  // namespace office
