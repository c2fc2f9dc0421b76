#include <gtest/gtest.h>

#include "platform/office/xlsx_reader.h"
#include "tests/platform/office/openpyxl.h"
#include "tests/support/work_dir.h"

namespace {

// Makes, beside a good workbook, the files a reader must refuse: cut in half, a byte of
// a sheet changed (stored, so the checksum alone can tell), not a zip at all, and a zip
// bomb whose sheet unpacks to 300 MiB from a few hundred kilobytes.
constexpr const char* kMakeBadFiles = R"(import sys, os, zipfile, openpyxl
d = os.path.dirname(sys.argv[1])
wb = openpyxl.Workbook(); wb.active['A1'] = 'hola'; wb.save(sys.argv[1])
data = open(sys.argv[1], 'rb').read()
open(os.path.join(d, 'truncated.xlsx'), 'wb').write(data[:len(data) // 2])
open(os.path.join(d, 'text.xlsx'), 'wb').write(b'Producto;Precio\r\n')
src = zipfile.ZipFile(sys.argv[1])
def copy(name, replace):
    with zipfile.ZipFile(os.path.join(d, name), 'w', zipfile.ZIP_STORED) as z:
        for i in src.infolist():
            z.writestr(i.filename, replace.get(i.filename, src.read(i.filename)), zipfile.ZIP_DEFLATED
                       if i.filename in replace else zipfile.ZIP_STORED)
copy('stored.xlsx', {})
raw = bytearray(open(os.path.join(d, 'stored.xlsx'), 'rb').read())
at = raw.find(b'<sheetData>')
raw[at + 1] = ord('S')
open(os.path.join(d, 'damaged.xlsx'), 'wb').write(raw)
copy('bomb.xlsx', {'xl/worksheets/sheet1.xml': b' ' * (300 << 20)})
)";

TEST(XlsxBadFiles, AreRefusedWithATextThatNamesTheFile) {
  testing_support::WorkDir dir;
  ASSERT_EQ(office_testing::run_python(kMakeBadFiles, dir / "good.xlsx"), "");
  ASSERT_LT(std::filesystem::file_size(dir / "bomb.xlsx"), 2u << 20);
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case& c :
       {Case{"truncated.xlsx", "not a readable xlsx package"}, Case{"text.xlsx", "not a readable xlsx package"},
        Case{"damaged.xlsx", "damaged"}, Case{"bomb.xlsx", "more than the 64 MiB allowed"},
        Case{"missing.xlsx", "not a readable xlsx package"}}) {
    office::Workbook wb;
    wb.sheets.emplace_back("kept");
    std::string error;
    const auto path = (dir / c.file).string();
    EXPECT_FALSE(office::read_xlsx(path, wb, error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
    EXPECT_NE(error.find(path), std::string::npos) << c.file << ": " << error;
    ASSERT_EQ(wb.sheets.size(), 1u) << c.file << ": the workbook was touched";
  }
  office::Workbook wb;
  std::string error;
  EXPECT_TRUE(office::read_xlsx((dir / "stored.xlsx").string(), wb, error)) << error;
}

}  // namespace
