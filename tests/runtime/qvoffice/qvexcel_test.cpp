// The spreadsheet procedures over the run's one component: the forms of the cell read and
// write, the options, and workbooks written, updated and read back by openpyxl.
#include "runtime/qvoffice/qvexcel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <sstream>

#include "runtime/qvoffice/workbook_viewer.h"
#include "tests/platform/office/openpyxl.h"
#include "tests/support/work_dir.h"

namespace {

using names::Value;
using office_testing::run_python;

// A display that records what it was asked.
class RecordingDisplay : public office::WorkbookDisplay {
 public:
  // Entries stand in the order the component made the calls. ShowPrintSheetsAndMacros compares the
  // whole list, so a superfluous call fails it just as a missing one does.
  std::vector<std::string> calls;
  bool show(int handle, const std::string&, const office::Workbook&) override {
    calls.push_back("show " + std::to_string(handle));
    return true;
  }
  void hide(int handle) override { calls.push_back("hide " + std::to_string(handle)); }
  void close(int handle) override { calls.push_back("close " + std::to_string(handle)); }
  bool print(const std::string&, const office::Workbook&, bool preview) override {
    calls.push_back(std::string("print preview=") + (preview ? "1" : "0"));
    return true;
  }
};

// The component outlives each test, so an option set in one test would still hold in the next.
// SetUp therefore puts back the options that change results, and lends the component a display
// that lives in the fixture.
class Spreadsheets : public testing::Test {
 protected:
  void SetUp() override {
    office::SpreadsheetComponent& x = QvExcelApp();
    x.readonly = x.autofit = false;
    // A template left over from another test would take part in opening every new workbook. One
    // naming a damaged file makes qvXOpen answer kCannotOpen.
    x.templatefile.clear();
    x.delimiter = ",";
    office::set_workbook_display(&display);
  }
  // The display is a member of the fixture, so the component must let go of it before the fixture
  // is destroyed.
  void TearDown() override { office::set_workbook_display(nullptr); }
  // Opens a file of the work directory, new or existing. A failed open leaves the handle false,
  // and std::get<double> then throws, so no test goes on with a handle it never got.
  double open(const std::string& name) {
    Value handle = false;
    EXPECT_EQ(qvXOpen((dir / name).string(), handle), 0);
    return std::get<double>(handle);
  }
  testing_support::WorkDir dir;
  RecordingDisplay display;
};

TEST_F(Spreadsheets, OneComponentServesTheRunAndItsOptionsStay) {
  office::SpreadsheetComponent* first = &QvExcelApp();
  qvXDelimiter(";");
  const double a = open("a.csv");
  const double b = open("b.csv");
  EXPECT_EQ(first, &QvExcelApp());
  EXPECT_NE(a, b);
  // The text holds the delimiter itself, so it is written in quotes, while the number 2.5 is
  // written bare. With a comma as delimiter the text would need no quotes for its semicolon.
  qvXPut(a, 1, 1, Value(std::string("x;y")));
  qvXPut(a, 1, 2, Value(2.5));
  ASSERT_EQ(qvXSave(a), 0);
  std::ifstream in(dir / "a.csv", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\"x;y\";2.5\r\n") << "the delimiter set before";
  // A template name of blanks alone is stored as empty, which means no template.
  EXPECT_EQ(qvXTemplate("   "), 0);
  EXPECT_EQ(QvExcelApp().templatefile, "");
}

TEST_F(Spreadsheets, TheCellReadAndWriteFormsAnswerAsTheirStepsDo) {
  const double h = open("forms.xlsx");
  // Short forms.
  EXPECT_EQ(qvXPut(h, 2, 3, Value(std::string("Año"))), 0);
  // The variable starts with a value of another type than the cell's, so a read that left it
  // untouched could not pass.
  Value value = false;
  EXPECT_EQ(qvXGet(h, 2, 3, value), 0);
  EXPECT_EQ(value, Value(std::string("Año")));
  // Long write: the value, then its format; a failing write formats nothing.
  EXPECT_EQ(qvXPut(h, Value(12.5), 4, 1, "  Arial  ", 14, 255), 0);
  Value font = false, size = false, colour = false;
  EXPECT_EQ(qvXGet(h, value, 4, 1, font, size, colour), 0);
  EXPECT_EQ(value, Value(12.5));
  // The font was passed as "  Arial  ", so its blanks are trimmed before it is stored.
  EXPECT_EQ(font, Value(std::string("Arial")));
  EXPECT_EQ(size, Value(14.0));
  EXPECT_EQ(colour, Value(255.0)) << "red, as RGB(255, 0, 0)";
  // Rows and columns count from 1. Row 0 is refused before anything is stored, so the sheet holds
  // no cell there afterwards.
  EXPECT_EQ(qvXPut(h, Value(1.0), 0, 1, "Arial", 10, 0), office::kBadCell);
  EXPECT_FALSE(qvXGetWorkBook(h)->sheets[0].find(0, 1));
  // A failed long read leaves the format arguments as they were.
  font = std::string("kept");
  size = colour = 7.0;
  // Column 0 is refused. The arguments were filled with "kept" and 7, values that differ from the
  // cell's Arial and 14, so writing to them would show.
  EXPECT_EQ(qvXGet(h, value, 4, 0, font, size, colour), office::kBadCell);
  EXPECT_EQ(font, Value(std::string("kept")));
  EXPECT_EQ(size, Value(7.0));
  EXPECT_EQ(qvXGet(99, value, 4, 1, font, size, colour), office::kNoSuchWorkbook);
  // Without font and size the format keeps the cell's own.
  EXPECT_EQ(qvXPutFormat(h, 4, 1, 1, 1, 65280), 0);
  // The order of the arguments differs between the two reads: qvXGetFormat takes colour, font,
  // size, while the long qvXGet takes font, size, colour.
  EXPECT_EQ(qvXGetFormat(h, 4, 1, colour, font, size), 0);
  EXPECT_EQ(font, Value(std::string("Arial")));
  EXPECT_EQ(size, Value(14.0));
  // Red is the lowest byte of a colour, so 255 is red and 65280, which is 255 * 256, is green.
  EXPECT_EQ(colour, Value(65280.0));

  const struct {
    Value value;
    const char* type;
  } types[] = {{Value(std::string("t")), "C"},
               {Value(3.0), "N"},
               {Value(true), "L"},
               {Value(values::Date{2026, 12, 26}), "D"},
               {Value(names::Null{}), "U"}};
  // All rounds write to the same cell, so the letter must follow the value put last and not the
  // first type the cell had.
  for (const auto& t : types) {
    qvXPut(h, 9, 9, t.value);
    Value type = false;
    EXPECT_EQ(qvXType(h, 9, 9, type), 0);
    EXPECT_EQ(type, Value(std::string(t.type)));
  }
  Value error = false;
  // The error is that of the last step only. The refusals above, kBadCell and kNoSuchWorkbook, are
  // gone once a later step succeeds.
  EXPECT_EQ(qvXError(error), 0);
  EXPECT_EQ(error, Value(0.0));
}

TEST_F(Spreadsheets, ShowPrintSheetsAndMacros) {
  const double h = open("show.xlsx");
  EXPECT_EQ(qvXShow(h), 0);
  EXPECT_EQ(qvXHide(h), 0);
  // Without its second argument qvXPrint prints directly; 1 asks for the preview.
  EXPECT_EQ(qvXPrint(h), 0);
  EXPECT_EQ(qvXPrint(h, 1), 0);
  EXPECT_EQ(qvXClose(h), 0);
  // The handle is a double for the callers and an int for the display. Without the cast the text
  // would be like "1.000000" and match no recorded call.
  const std::string n = std::to_string(static_cast<int>(h));
  EXPECT_EQ(display.calls,
            (std::vector<std::string>{"show " + n, "hide " + n, "print preview=0", "print preview=1", "close " + n}));
  EXPECT_EQ(qvXShow(h), office::kNoSuchWorkbook) << "closed";

  const double k = open("sheets.xlsx");
  EXPECT_EQ(qvXRenameSheet(k, " Ventas "), 0);
  EXPECT_EQ(qvXGetWorkBook(k)->sheets[0].name(), " Ventas ") << "passed unchanged";
  // Renaming stores a name with its blanks, while selecting trims the name it is given. The sheet
  // gets a name without blanks here so that the selection below has an exact name to find.
  ASSERT_EQ(qvXRenameSheet(k, "Ventas"), 0);
  EXPECT_EQ(qvXSelectSheet(k, "  ventas  "), 0) << "trimmed, any case";
  EXPECT_EQ(qvXSelectSheet(k, "Otra"), office::kNoSuchSheet);
  // Refused are the empty name, a slash, square brackets, and a name of 34 characters, over the 31
  // that Excel allows.
  for (const char* bad : {"", "a/b", "x[1]", "0123456789012345678901234567890123"})
    EXPECT_EQ(qvXRenameSheet(k, bad), office::kBadSheetName) << bad;
  EXPECT_EQ(qvXRunMacro(k, "Auto_Open", {Value(1.0)}), office::kNoMacros);
  Value back = std::string("x");
  // The return value is overwritten with false even though the step fails, unlike the arguments of
  // a failed qvXGet.
  EXPECT_EQ(qvXMacroReturnValue(back), office::kNoMacros);
  EXPECT_EQ(back, Value(false));
}

TEST_F(Spreadsheets, AWorkbookWrittenAndUpdatedReadsBackInOpenpyxl) {
  // Set before the cells are written, and seen at the end in the width of column B.
  qvXAutoFit(true);
  const double h = open("book.xlsx");
  qvXRenameSheet(h, "Pedidos");
  // The long form takes the value before the row and column, the short form after them. This is
  // cell B3: row 3, column 2.
  qvXPut(h, Value(std::string("Cliente")), 3, 2, "Arial", 12, 255);
  qvXPut(h, 4, 2, Value(std::string("Ferretería Año Nuevo")));
  qvXPut(h, 4, 3, Value(1234.5));
  qvXPut(h, 4, 4, Value(values::Date{2026, 12, 26}));
  qvXPut(h, 4, 5, Value(true));
  ASSERT_EQ(qvXSave(h), 0);
  const std::string script = R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Pedidos']
for ref in ('B3', 'B4', 'C4', 'D4', 'E4'):
    c = ws[ref]
    print(ref, type(c.value).__name__, c.value)
f = ws['B3'].font
print('font', f.name, f.sz, f.color.rgb)
print('width', ws.column_dimensions['B'].width)
)";
  std::string out = run_python(script, dir / "book.xlsx");
  EXPECT_NE(out.find("B3 str Cliente"), std::string::npos) << out;
  EXPECT_NE(out.find("B4 str Ferretería Año Nuevo"), std::string::npos) << out;
  EXPECT_NE(out.find("C4 float 1234.5"), std::string::npos) << out;
  EXPECT_NE(out.find("D4 datetime 2026-12-26 00:00:00"), std::string::npos) << out;
  EXPECT_NE(out.find("E4 bool True"), std::string::npos) << out;
  EXPECT_NE(out.find("font Arial 12.0 FFFF0000"), std::string::npos) << out;
  // "Ferretería Año Nuevo" has 20 characters, and 20 + 2 = 22. In UTF-8 it takes 22 bytes, so
  // counting bytes would give 24. Only the start of the number is compared, so a fraction after 22
  // is accepted.
  EXPECT_NE(out.find("width 22"), std::string::npos) << "20 characters and a margin: " << out;

  // Opened again, changed in one cell, renamed: the rest of the file stays.
  const double k = open("book.xlsx");
  Value value = false;
  // This handle was opened after the save, so its cells come from the file and not from the
  // workbook still open under the first handle.
  ASSERT_EQ(qvXGet(k, 4, 2, value), 0);
  EXPECT_EQ(value, Value(std::string("Ferretería Año Nuevo")));
  qvXPut(k, 4, 3, Value(99.0));
  qvXRenameSheet(k, "Pedidos 2026");
  ASSERT_EQ(qvXSave(k), 0);
  out = run_python(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
ws = wb.active
print(ws['B4'].value, ws['C4'].value, ws['D4'].value.date(), ws['B3'].font.name)
)",
                   dir / "book.xlsx");
  EXPECT_NE(out.find("['Pedidos 2026']"), std::string::npos) << out;
  // C4 went from 1234.5 to 99. The text, the date and the font of B3 were not touched and must
  // come through the second save unchanged.
  EXPECT_NE(out.find("Ferretería Año Nuevo 99 2026-12-26 Arial"), std::string::npos) << out;

  // Read-only: nothing is written.
  qvXReadOnly(true);
  qvXPut(k, 4, 3, Value(1.0));
  // The option is checked when saving. The value put just before stays in memory and does not
  // reach the file.
  EXPECT_EQ(qvXSave(k), office::kReadOnly);
  Value error = false;
  EXPECT_EQ(qvXError(error), office::kReadOnly);
  qvXReadOnly(false);
}

TEST_F(Spreadsheets, ADamagedFileOrTemplateCannotBeOpened) {
  // The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
  // qvXOpen reads them.
  std::ofstream(dir / "bad.xlsx") << "not a zip";
  Value handle = false;
  EXPECT_EQ(qvXOpen((dir / "bad.xlsx").string(), handle), office::kCannotOpen);
  EXPECT_EQ(handle, Value(false)) << "no handle written";
  qvXTemplate((dir / "bad.xlsx").string());
  // The file new.xlsx does not exist, so the workbook would start from the template. A template
  // that cannot be read refuses the open instead of giving an empty workbook.
  EXPECT_EQ(qvXOpen((dir / "new.xlsx").string(), handle), office::kCannotOpen);
  qvXTemplate("");
  // A path that does not exist is taken as a new workbook, so a missing directory is noticed only
  // when saving.
  EXPECT_EQ(qvXOpen((dir / "no/such/dir/x.xlsx").string(), handle), 0) << "a new workbook";
  EXPECT_EQ(qvXSave(std::get<double>(handle)), office::kCannotSave);
}

TEST(WorkbookViewer, AShownWorkbookIsATableOfItsSelectedSheet) {
  WorkbookViewer viewer;
  office::Workbook book;
  book.sheets.emplace_back("Uno");
  // Cells of a sheet count from 1 and items of the table from 0: cell (1, 1) is item (0, 0), and
  // cell (2, 2) is item (1, 1), which also makes the table two rows high.
  book.sheets[0].set(1, 1, {.kind = office::CellKind::Text, .text = "Item"});
  book.sheets[0].set(2, 2, {.kind = office::CellKind::Number, .number = 2.5});
  ASSERT_TRUE(viewer.show(3, "/tmp/x/libro.xlsx", book));
  QTableWidget* w = viewer.window(3);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle().toStdString(), "libro.xlsx - Uno");
  EXPECT_EQ(w->rowCount(), 2);
  EXPECT_EQ(w->item(0, 0)->text().toStdString(), "Item");
  EXPECT_EQ(w->item(1, 1)->text().toStdString(), "2.5");
  // Hiding keeps the window, so the pointer can still be asked. After close the viewer no longer
  // knows the handle and the pointer must not be used.
  viewer.hide(3);
  EXPECT_FALSE(w->isVisible());
  viewer.close(3);
  QApplication::processEvents();
  EXPECT_FALSE(viewer.window(3));
  // The page is built from the workbook alone and needs no window. Numbers are aligned to the
  // right.
  EXPECT_NE(sheet_html(book).indexOf("<td align=\"right\">2.5</td>"), -1);
}

}  // namespace
