// Feeds arbitrary bytes to the xlsx reader as a file; what it accepts is changed in one
// cell of each sheet and saved by patching. Every outcome must be a workbook or an error
// text; nothing may crash, hang or unpack past the limits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/office/files.h"
#include "platform/office/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/fuzz-xlsx-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  const std::string in = dir + "/in.xlsx", out = dir + "/out.xlsx";
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  office::Workbook wb;
  std::string error;
  if (office::read_xlsx(in, wb, error)) {
    for (auto& sheet : wb.sheets) sheet.set(2, 3, {office::CellKind::Text, "x", 0, false, {true, "", 0, 0xFF}});
    office::save_workbook(wb, out, ',', error);
  }
  std::remove(out.c_str());
  return 0;
}
