// Saving a workbook that was read from an xlsx file by patching that file: only the
// sheet parts with changed cells (and the styles, when a change needs a new cell style)
// are rewritten, so other sheets, styles, formulas, charts and parts we do not know
// survive as they were.
#pragma once

#include <string>

#include "platform/office/workbook.h"

namespace office {

// Copies wb.source with the changed cells of wb's sheets to a temporary file beside path,
// then renames it into place; false with a text in error, leaving path whole.
// REQUIRES: wb was read by read_xlsx (wb.source names the package).
bool patch_xlsx(const Workbook& wb, const std::string& path, std::string& error);

}  // namespace office
