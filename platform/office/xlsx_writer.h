// Writing a workbook as a new xlsx file.
#pragma once

#include <string>

#include "platform/office/workbook.h"

namespace office {

// Writes every sheet with its values and formats to a temporary file beside path, then
// renames it into place; false with a text in error, leaving an old file at path whole.
bool write_new_xlsx(const Workbook& wb, const std::string& path, std::string& error);

// The date format that new files show Date cells with.
inline constexpr const char* kDateFormat = "dd/mm/yyyy";

}  // namespace office
