/*
 * Writes and updates xlsx workbooks and has openpyxl read the result, so that an error shared by
 * the project's own writer and reader cannot hide. New files are compared with a full dump and
 * then read back. Updates start from a workbook made by a Python script: the dump taken before,
 * with just the intended changes applied, must equal the dump taken after. The last test makes an
 * update fail and compares the file byte for byte.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/office/files.h"
#include "platform/office/xlsx_reader.h"
#include "tests/platform/office/openpyxl.h"
#include "tests/support/work_dir.h"

namespace office {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CellFormat. The colour is printed in decimal: 0xC00000 appears as 12582912.
void PrintTo(const CellFormat& f, std::ostream* os) {
  *os << "{bold " << f.bold << ", font '" << f.font << "', size " << f.size << ", colour "
      << (f.colour ? std::to_string(*f.colour) : "none") << "}";
}
}  // namespace office

namespace {

using office::Cell;
using office::CellFormat;
using office::CellKind;

Cell text(const std::string& s, CellFormat f = {}) { return {CellKind::Text, s, 0, false, std::move(f)}; }
Cell number(double v, CellFormat f = {}) { return {CellKind::Number, "", v, false, std::move(f)}; }
Cell date(int y, int m, int d) { return {CellKind::Date, "", office::date_number(y, m, d), false, {}}; }
Cell logical(bool v) { return {CellKind::Logical, "", 0, v, {}}; }

TEST(Xlsx, ANewWorkbookGivesAnIndependentReaderEveryValueAndFormat) {
  testing_support::WorkDir dir;
  office::Workbook wb;
  wb.sheets.emplace_back("Títulos");
  wb.sheets.emplace_back("Segunda");
  auto& s = wb.sheets[0];
  // Bold without a font name or size of its own: the file then carries the default, which openpyxl
  // reports as Calibri 11.
  s.set(3, 2, text("Cliente ñandú", {true, "", 0, {}}));
  s.set(3, 3, text("Importe", {true, "Arial", 14, 0xC00000}));
  s.set(4, 2, text("  con blancos  "));
  s.set(4, 3, number(1234.5));
  s.set(5, 2, date(2026, 12, 26));
  s.set(5, 3, logical(true));
  s.set(6, 3, logical(false));
  s.set(6, 2, number(-0.125, {false, "Courier New", 9, 0x0000FF}));
  wb.sheets[1].set(1, 1, number(7));
  wb.active = 1;
  const auto file = dir / "new.xlsx";
  std::string error;
  ASSERT_TRUE(office::save_workbook(wb, file.string(), ',', error)) << error;
  // Colours come back with an opaque alpha byte in front, so 0xC00000 reads as FFC00000. A whole
  // number such as 7 is read as int, 1234.5 as float.
  EXPECT_EQ(office_testing::dump_workbook(file),
            "sheets ['Títulos', 'Segunda'] active Segunda\n"
            "Títulos!B3 str 'Cliente ñandú' bold=True Calibri 11.0 None\n"
            "Títulos!C3 str 'Importe' bold=True Arial 14.0 FFC00000\n"
            "Títulos!B4 str '  con blancos  ' bold=False Calibri 11.0 None\n"
            "Títulos!C4 float 1234.5 bold=False Calibri 11.0 None\n"
            "Títulos!B5 datetime datetime.datetime(2026, 12, 26, 0, 0) bold=False Calibri 11.0 None\n"
            "Títulos!C5 bool True bold=False Calibri 11.0 None\n"
            "Títulos!B6 float -0.125 bold=False Courier New 9.0 FF0000FF\n"
            "Títulos!C6 bool False bold=False Calibri 11.0 None\n"
            "Segunda!A1 int 7 bold=False Calibri 11.0 None\n");

  office::Workbook back;
  ASSERT_TRUE(office::read_xlsx(file.string(), back, error)) << error;
  ASSERT_EQ(back.sheets.size(), 2u);
  EXPECT_EQ(back.active, 1u);
  const auto& r = back.sheets[0];
  // find gives a pointer, so the cells are checked here before they are dereferenced below.
  ASSERT_TRUE(r.find(3, 3) && r.find(5, 2) && r.find(6, 3));
  EXPECT_EQ(r.find(3, 3)->format, (CellFormat{true, "Arial", 14, 0xC00000}));
  EXPECT_EQ(r.find(5, 2)->kind, CellKind::Date);
  EXPECT_EQ(r.find(5, 2)->number, office::date_number(2026, 12, 26));
  EXPECT_EQ(r.find(6, 3)->kind, CellKind::Logical);
  EXPECT_FALSE(r.find(6, 3)->logical);
}

// A workbook made by openpyxl: two sheets, shared strings, a date, fills and fonts, a
// formula, a merged range and a column width.
constexpr const char* kMakeWorkbook = R"(import sys, datetime, openpyxl
from openpyxl.styles import Font, PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Datos'
ws['A1'] = 'Producto'; ws['A1'].font = Font(bold=True, color='FF112233')
ws['B1'] = 'Precio'; ws['B1'].fill = PatternFill('solid', fgColor='FFFFFF00')
ws['A2'] = 3; ws['B2'] = 4.5
ws['C2'] = '=A2*B2'
ws['A3'] = datetime.datetime(2024, 2, 29)
ws['A4'] = 'Producto'
ws.merge_cells('A6:B6'); ws['A6'] = 'Unido'
ws.column_dimensions['A'].width = 30
other = wb.create_sheet('Otra')
other['B2'] = '=Datos!A2+1'; other['C3'] = True
wb.save(sys.argv[1])
)";

// The key is the text before the first space, "Datos!A2" for a cell and "sheets" for the heading
// line. This needs sheet names without spaces; otherwise several cells would share a key and
// overwrite each other.
std::map<std::string, std::string> lines_by_cell(const std::string& dump) {
  std::map<std::string, std::string> out;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) out[line.substr(0, line.find(' '))] = line;
  return out;
}

TEST(Xlsx, AnUpdateOfAWorkbookMadeElsewhereKeepsEveryOtherCellSheetFormulaAndStyle) {
  testing_support::WorkDir dir;
  const auto file = dir / "book.xlsx";
  // The script prints nothing when it succeeds, and run_python also returns standard error, so any
  // text at all means a failure.
  ASSERT_EQ(office_testing::run_python(kMakeWorkbook, file), "");
  const auto before = lines_by_cell(office_testing::dump_workbook(file));
  // Eight cells in Datos, two in Otra and the heading line; the empty half of the merged range is
  // not dumped.
  ASSERT_EQ(before.size(), 11u) << office_testing::dump_workbook(file);

  office::Workbook wb;
  std::string error;
  ASSERT_TRUE(office::open_workbook(file.string(), ',', wb, error)) << error;
  auto* datos = wb.sheet("Datos");
  ASSERT_TRUE(datos && wb.sheet("Otra"));
  ASSERT_TRUE(datos->find(1, 1) && datos->find(2, 3) && datos->find(3, 1));
  EXPECT_EQ(datos->find(1, 1)->text, "Producto");
  // The file's FF112233 loses its alpha byte and becomes 0x112233.
  EXPECT_EQ(datos->find(1, 1)->format, (CellFormat{true, "", 0, 0x112233}));  // no name nor size of its own
  EXPECT_EQ(datos->find(3, 1)->kind, CellKind::Date);
  EXPECT_EQ(datos->find(3, 1)->number, office::date_number(2024, 2, 29));

  // Both formulas refer to A2. openpyxl loads formulas as text here, so the dump shows whether
  // they are still there, not what they result in.
  datos->set(2, 1, number(10));                                       // a number under the formula
  // A1 holds the same text "Producto" and must keep it, so the shared string itself may not be
  // edited.
  datos->set(4, 1, text("Cambiado", {true, "Arial", 12, 0x00FF00}));  // a shared string replaced, formatted
  datos->set(9, 4, date(2025, 1, 31));                                // a new row past the others
  datos->set(1, 4, logical(true));                                    // a new cell at the end of a row
  datos->set(3, 2, text("entre"));                                    // a new cell inside a row
  datos->set(1, 2, text("Coste"));                                    // keeps its fill
  ASSERT_TRUE(office::save_workbook(wb, file.string(), ',', error)) << error;

  auto after = lines_by_cell(office_testing::dump_workbook(file));
  // Starting from the old dump makes the comparison cover untouched cells too: one lost, added or
  // altered anywhere fails the test.
  auto expected = before;
  expected["Datos!A2"] = "Datos!A2 int 10 bold=False Calibri 11.0 None";
  expected["Datos!A4"] = "Datos!A4 str 'Cambiado' bold=True Arial 12.0 FF00FF00";
  expected["Datos!D9"] = "Datos!D9 datetime datetime.datetime(2025, 1, 31, 0, 0) bold=False Calibri 11.0 None";
  expected["Datos!D1"] = "Datos!D1 bool True bold=False Calibri 11.0 None";
  expected["Datos!B3"] = "Datos!B3 str 'entre' bold=False Calibri 11.0 None";
  expected["Datos!B1"] = "Datos!B1 str 'Coste' bold=False Calibri 11.0 None";
  EXPECT_EQ(after, expected);

  // What the dump does not show: the fill, the merged range and the column width.
  EXPECT_EQ(office_testing::run_python(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Datos']
print(ws['B1'].fill.fgColor.rgb, [str(r) for r in ws.merged_cells.ranges], ws.column_dimensions['A'].width)
)",
                                       file),
            "FFFFFF00 ['A6:B6'] 30.0\n");
}

TEST(Xlsx, AFailedUpdateLeavesTheOldFileWhole) {
  testing_support::WorkDir dir;
  const auto file = dir / "book.xlsx";
  ASSERT_EQ(office_testing::run_python(kMakeWorkbook, file), "");
  office::Workbook wb;
  std::string error;
  ASSERT_TRUE(office::open_workbook(file.string(), ',', wb, error)) << error;
  wb.sheets[0].set(1, 1, number(1));
  // The file has no such sheet, and the update cannot add it. The cell changed just above must not
  // reach the file either: the update is all or nothing.
  wb.sheets.emplace_back("Nueva");
  const std::string before = dir.read("book.xlsx");
  EXPECT_FALSE(office::save_workbook(wb, file.string(), ',', error));
  EXPECT_NE(error.find("Nueva"), std::string::npos) << error;
  EXPECT_EQ(dir.read("book.xlsx"), before);
  // The two entries are book.xlsx and the script.py that run_python writes beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "a temporary file was left";
}

}  // namespace
