/*
 * Picks a reader or writer from the path's extension alone, without looking at the content.
 * Reading and writing share one test, so a name is treated alike both ways.
 */
#include "platform/office/files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/office/text_files.h"
#include "platform/office/xlsx_patch.h"
#include "platform/office/xlsx_reader.h"
#include "platform/office/xlsx_writer.h"

namespace office {

bool is_text_name(const std::string& path) {
  // "Prices.CSV" gives ".csv" here, but a file named just ".csv" has no extension and goes to
  // xlsx.
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".csv" || ext == ".txt";
}

bool open_workbook(const std::string& path, char delimiter, Workbook& out, std::string& error) {
  return is_text_name(path) ? read_text(path, delimiter, out, error) : read_xlsx(path, out, error);
}

bool save_workbook(const Workbook& wb, const std::string& path, char delimiter, std::string& error) {
  if (is_text_name(path)) {
    if (wb.sheets.empty()) {
      error = "\"" + path + "\": the workbook has no sheet";
      return false;
    }
    // An active index past the end falls to the last sheet: 7 of 3 sheets writes index 2.
    return write_text(wb.sheets[std::min(wb.active, wb.sheets.size() - 1)], path, delimiter, error);
  }
  return wb.source.empty() ? write_new_xlsx(wb, path, error) : patch_xlsx(wb, path, error);
}

}  // namespace office
