// Tables written into spreadsheet files under a bold title row, into new and existing
// workbooks, read back by openpyxl; the messages that stop an export; one value written
// into one cell.
#include "runtime/qvoffice/xls_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/dialogs.h"
#include "platform/names/variables.h"
#include "platform/tables/tables.h"
#include "runtime/qvoffice/qvexcel.h"
#include "tests/platform/office/openpyxl.h"
#include "tests/support/work_dir.h"

namespace {

using office_testing::run_python;

// Cells of the active sheet as openpyxl reads them: "B3 str Item bold" ...
constexpr const char* kDump = R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
for row in ws.iter_rows():
    for c in row:
        if c.value is None: continue
        print(c.coordinate, type(c.value).__name__, c.value, 'bold' if c.font.b else '')
for k in sorted(ws.column_dimensions):
    if ws.column_dimensions[k].width: print('width', k, ws.column_dimensions[k].width)
print('sheets', wb.sheetnames)
)";

// Tables and workbooks are named without a directory, so each test makes its work directory the
// current one. The exports report trouble only through the dialogs, which are scripted here and
// read back with messages().
class Export : public testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    desktop::set_dialogs(&dialogs);
    auto table = tables::Table::create("pedidos.dbf", {tables::text_field("ITEM", 12), tables::number_field("QTY", 5),
                                                       tables::date_field("FECHA"), tables::logical_field("PAID")});
    table->append(
        {{"ITEM", std::string("Tornillos")}, {"QTY", 12.0}, {"FECHA", values::Date{2026, 12, 26}}, {"PAID", true}});
    // The second record has no FECHA, which gives an export with an empty date.
    table->append({{"ITEM", std::string("Tuercas")}, {"QTY", 3.0}, {"PAID", false}});
    // Closed again, so that an export given the file name has to open the table itself.
    table->close();
  }
  // The tables are closed and the old directory is restored before the work directory, a member,
  // is destroyed.
  void TearDown() override {
    tables::close_all();
    desktop::set_dialogs(nullptr);
    std::filesystem::current_path(previous);
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : dialogs.shown()) out.push_back(m.text);
    return out;
  }
  testing_support::WorkDir dir;
  std::filesystem::path previous;
  desktop::ScriptedDialogs dialogs;
};

TEST_F(Export, ATableGoesUnderItsTitlesFromTheAnchorCell) {
  const std::vector<std::string> titles{"Artículo", "Cantidad"};  // shorter: the rest are field names
  // Row 3, column 2 is cell B3: titles go into row 3 and records from row 4 on.
  QVXlsCre("pedidos", 3, 2, &titles, 0, "pedidos");
  EXPECT_TRUE(messages().empty());
  // Text fields keep their full width, so B is 12 + 2 = 14 characters wide although "Tornillos"
  // has 9. C follows its title "Cantidad", 8 + 2 = 10, and D a date, 10 + 2 = 12. The empty date
  // writes no cell, so D5 does not appear.
  const std::string out = run_python(kDump, dir / "pedidos.xlsx");
  EXPECT_EQ(out,
            "B3 str Artículo bold\nC3 str Cantidad bold\nD3 str FECHA bold\nE3 str PAID bold\n"
            "B4 str Tornillos    \nC4 int 12 \nD4 datetime 2026-12-26 00:00:00 \nE4 bool True \n"
            "B5 str Tuercas      \nC5 int 3 \nE5 bool False \n"
            // Characters and a margin of two; the file adds the cell's padding.
            "width B 14.7109375\nwidth C 10.7109375\nwidth D 12.7109375\nwidth E 7.7109375\n"
            "sheets ['Sheet1']\n")
      << "field values unchanged (texts keep their blanks), columns as wide as their texts";
  tables::Table* t = tables::current();
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->eof()) << "the source stays selected, after its last record";
}

TEST_F(Export, AnExistingWorkbookKeepsWhatTheExportDoesNotCover) {
  // The cells lie inside and outside B3:E5, the range the export writes. D to G share one width
  // entry, which has to be split because only D and E are written.
  ASSERT_EQ(run_python(R"(import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Datos'
ws['A1'] = 'Informe'
ws['B4'] = 'será reemplazado'
ws['F10'] = 99
ws.column_dimensions['A'].width = 30
ws.column_dimensions['D'] = openpyxl.worksheet.dimensions.ColumnDimension(ws, min=4, max=7, width=25)
wb.create_sheet('Otra')['A1'] = 'intacta'
wb.save(sys.argv[1])
)",
                       dir / "informe.xlsx"),
            "");
  names::Scope scope;
  // With no source argument the export takes the alias of an open table from the variable qvsubf,
  // so the variable and the table are both set up first.
  scope.declare("qvsubf", std::string("PEDIDOS"));
  tables::use("pedidos.dbf", "PEDIDOS");
  // Without titles the field names are used. Column C is therefore narrower than in the test
  // before: "QTY" gives 3 + 2 = 5.
  QVXlsCre("informe.xlsx", 3, 2, nullptr, 0);
  EXPECT_TRUE(messages().empty());
  const std::string out = run_python(kDump, dir / "informe.xlsx");
  EXPECT_NE(out.find("A1 str Informe"), std::string::npos) << out;
  EXPECT_NE(out.find("B4 str Tornillos"), std::string::npos) << out;
  EXPECT_NE(out.find("F10 int 99"), std::string::npos) << out;
  EXPECT_NE(out.find("sheets ['Datos', 'Otra']"), std::string::npos) << out;
  // The columns written (B to E) fit their texts; A and the rest of the range D:G keep
  // their widths.
  EXPECT_EQ(run_python(R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['Datos']
for k, d in sorted(ws.column_dimensions.items(), key=lambda kd: kd[1].min or 0):
    if d.width: print(k, d.min, d.max, d.width)
)",
                       dir / "informe.xlsx"),
            "A 1 1 30.0\nB 2 2 14.7109375\nC 3 3 5.7109375\nD 4 4 12.7109375\nE 5 5 7.7109375\nF 6 7 25.0\n");
}

TEST_F(Export, AnEmptyTableWritesItsTitlesAndANameGetsItsExtension) {
  tables::Table::create("vacia.dbf", {tables::text_field("A", 3), tables::text_field("B", 3)})->close();
  // Without records only the titles count for the widths: 1 + 2 = 3 for a field that is itself 3
  // wide.
  QVXlsCre("salida", 1, 1, nullptr, 0, "vacia");
  EXPECT_EQ(run_python(kDump, dir / "salida.xlsx"),
            "A1 str A bold\nB1 str B bold\nwidth A 3.7109375\nwidth B 3.7109375\n"
            "sheets ['Sheet1']\n");
  QVXlsCre("otro.hoja", 0, 0, nullptr, 0, "vacia.dbf");
  EXPECT_TRUE(std::filesystem::exists(dir / "otro.hoja")) << "a name with a point keeps it";
}

TEST_F(Export, WhatStopsAnExportIsSaidAndWritesNothing) {
  // Five exports follow, each stopped by a different check, and their messages are compared in the
  // same order. Here there is no source argument and no qvsubf.
  QVXlsCre("x", 1, 1, nullptr, 0);
  {
    // The scope ends with the block and takes qvsubf with it, so the variable has no part in the
    // exports that follow.
    names::Scope scope;
    scope.declare("qvsubf", std::string("NADA"));
    QVXlsCre("x", 1, 1, nullptr, 0);
  }
  // From here on the source is named directly: first a file that does not exist, then an existing
  // file with an alias that no open table has.
  QVXlsCre("x", 1, 1, nullptr, 0, "noexiste");
  QVXlsCre("x", 1, 1, nullptr, 0, "pedidos", std::string("SINABRIR"));
  std::ofstream(dir / "viejo.xls") << "\xD0\xCF\x11\xE0 an old binary workbook";
  QVXlsCre("viejo.xls", 1, 1, nullptr, 0, "pedidos");
  const auto said = messages();
  ASSERT_EQ(said.size(), 5u);
  EXPECT_EQ(said[0], "Subfile variable does not exist");
  EXPECT_EQ(said[1], "Subfile does not exist");
  EXPECT_EQ(said[2], "File does not exist");
  EXPECT_EQ(said[3], "Alias SINABRIR is not in use");
  EXPECT_NE(said[4].find("viejo.xls is not a workbook that can be updated"), std::string::npos) << said[4];
  // The first four exports all aimed at this name, so one look covers them.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xlsx"));
  std::ifstream old(dir / "viejo.xls", std::ios::binary);
  // The refused workbook must be the same byte for byte, so the check has to come before the file
  // is opened for writing.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "\xD0\xCF\x11\xE0 an old binary workbook");
}

class NoDisplay : public office::WorkbookDisplay {
 public:
  int shown = 0;
  // Counts the call and then returns true, by the comma operator.
  bool show(int, const std::string&, const office::Workbook&) override { return ++shown, true; }
  void hide(int) override {}
  void close(int) override {}
  bool print(const std::string&, const office::Workbook&, bool) override { return true; }
};

TEST_F(Export, OneValueGoesIntoACellInArial10AndTheSheetIsShown) {
  NoDisplay display;
  // Makes sure the component exists before the display is set, so the display set next is the one
  // in use.
  QvExcelApp();
  office::set_workbook_display(&display);
  // A value goes only into an existing workbook. A missing one is reported, not created.
  QVXlsVal("falta", names::Value(1.0));
  EXPECT_EQ(messages(), (std::vector<std::string>{"Sheet does not exist"}));
  QVXlsCre("libro", 1, 1, nullptr, 0, "pedidos");
  // No cell is named, so the value goes to A1, over the bold title "ITEM" that the export put
  // there.
  QVXlsVal("libro", names::Value(std::string("Total")));
  // One show in all: neither the refused value nor the export itself opened the sheet.
  EXPECT_EQ(display.shown, 1);
  const std::string out = run_python(R"(import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1]).active['A1']
print(c.value, c.font.name, c.font.sz)
)",
                                     dir / "libro.xlsx");
  EXPECT_EQ(out, "Total Arial 10.0\n");
  QVXlsVie("libro.xlsx");
  EXPECT_EQ(display.shown, 2);
  // The display is local to this test and TearDown does not detach it, so it is done here before
  // the display is destroyed.
  office::set_workbook_display(nullptr);
}

}  // namespace
