// Opening and saving workbooks by the kind their file name says: ".csv" and ".txt" as
// delimited text, every other name as xlsx (an ".xls" name too: written as xlsx content).
#pragma once

#include <string>

#include "platform/office/workbook.h"

namespace office {

// True for the names written as delimited text (".csv", ".txt", in any case).
bool is_text_name(const std::string& path);
// Reads the file; false with a text in error.
bool open_workbook(const std::string& path, char delimiter, Workbook& out, std::string& error);
// Writes the workbook: text files take the active sheet; an xlsx that the workbook was
// read from is patched, so what we do not model survives; other xlsx files are new.
bool save_workbook(const Workbook& wb, const std::string& path, char delimiter, std::string& error);

}  // namespace office
