// What a workbook's styles part says about each cell style: its font and whether it
// shows numbers as dates.
#pragma once

#include <pugixml.hpp>
#include <vector>

#include "platform/office/workbook.h"

namespace office::xlsx {

struct CellStyle {
  CellFormat format;
  int num_fmt = 0;
  bool date = false;
};

// The cell styles (cellXfs) of a styles part in order; empty when the document has none.
std::vector<CellStyle> read_cell_styles(const pugi::xml_document& styles);

// True when a number format shows a date or a time.
bool is_date_format(int id, const std::string& code);

}  // namespace office::xlsx
