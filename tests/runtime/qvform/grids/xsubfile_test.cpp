// What the grid's context menu runs: the application's own xsubfile, or the runtime's
// default, which lists the grid's rows in the report library's preview, writes them into
// a workbook that the spreadsheet program opens (a fake opener records it; openpyxl reads
// the file) or into a file the user names.
#include "runtime/qvform/grids/xsubfile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/desktop/dialogs.h"
#include "platform/names/names.h"
#include "platform/names/variables.h"
#include "platform/report/library.h"
#include "platform/report/preview_window.h"
#include "platform/report/qt_library.h"
#include "platform/tables/temp_dir.h"
#include "runtime/qvform/grids/grid_export.h"
#include "runtime/qvform/grids/grid_listing.h"
#include "runtime/qvform/reports/qvrptpdf.h"
#include "startup/ground/shared.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"
#include "tests/runtime/qvshellf/fake_desktop.h"
#include "tests/support/command.h"
#include "tests/support/work_dir.h"

namespace {

// Calls xsubfile with a mode and checks what comes of it: a procedure registered by the
// application takes the call over, otherwise PRN opens a preview, MSE writes a workbook and opens
// it, and an empty mode asks for a file name. The fixture loads only part of a 100-row grid, so a
// test can see whether the remaining rows were fetched before the output. The variable qvsubf
// carries the alias by which xsubfile finds the grid. Dialogs are recorded instead of shown, and
// the files produced are read back with openpyxl or pdftotext, independently of the code that
// wrote them.
class Listing : public testing::Test {
 protected:
  void SetUp() override {
    // Installed before the form exists, so no dialog can open for real and block the run.
    desktop::set_dialogs(&dialogs);
    form.reset(forms::create<GridForm>());
    form->SetCaption("Customers");
    grid = form->grid;
    grid->source_size = 100;
    grid->LoadSf(0);
    qvsubf = &scope.declare("qvsubf", grid->qv_sfalias);
  }
  void TearDown() override {
    form.reset();
    tables::close_all();
    // The library and the dialogs are set globally but belong to a test or to this fixture, so the
    // global pointers are cleared before a later test could use them.
    report::set_library(nullptr);
    desktop::set_dialogs(nullptr);
    names::text_procedures().remove("xsubfile");
    // The language is shared by the whole process and several tests change it, so it is put back
    // here.
    shared().qv_msgl = "spa";
    QApplication::processEvents();
  }
  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  names::Scope scope;
  names::Variable* qvsubf = nullptr;
  std::unique_ptr<GridForm> form;
  CountingGrid* grid = nullptr;
};

TEST_F(Listing, TheApplicationsOwnXsubfileReplacesTheDefault) {
  std::vector<std::string> received;
  // Registered in capitals and removed in small letters by TearDown: the case of the name does not
  // matter.
  names::text_procedures().add("XSUBFILE", [&received](const std::string& mode) { received.push_back(mode); });
  // The mode arrives as it was given, the empty one included.
  for (const char* mode : {"PRN", "", "MSE"}) xsubfile(mode);
  EXPECT_EQ(received, (std::vector<std::string>{"PRN", "", "MSE"}));
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Listing, PrnListsEveryRowOfTheGridInThePreviewLoadingTheRestFirst) {
  report::QtLibrary lib;
  report::set_library(&lib);
  // Guards the test's point: were all rows loaded already, the later check that the listing loads
  // them would prove nothing.
  ASSERT_FALSE(grid->qv_all_loaded);
  xsubfile("PRN");
  EXPECT_TRUE(grid->qv_all_loaded) << "never a part of the rows listed as if it were all";
  ASSERT_TRUE(lib.preview());
  // 45 + 45 + 10 rows make three pages.
  EXPECT_EQ(lib.preview()->page_count(), 3) << "100 rows at 45 a page";
  EXPECT_EQ(lib.preview()->windowTitle().toStdString(), "Customers");
  lib.preview()->close();
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Listing, WithoutAGridTheListingSaysSoInTheMessageLanguage) {
  // The alias of no table, so the lookup of the grid fails and the message is reached.
  qvsubf->value = std::string("NOSUCH");
  shared().qv_msgl = "eng";
  xsubfile("PRN");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "There is no grid to list.");
}

// Every cell of the active sheet as openpyxl reads it: "A1 Id bold", one a line, then the
// number of rows.
constexpr const char* kCells = R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows(max_row=4):
    for c in row:
        if c.value is not None: print(c.coordinate, c.value, 'bold' if c.font.b else '')
print('rows', ws.max_row)
)";

std::string cells_of(const std::filesystem::path& file) {
  const auto read = testing_support::run_command({testing_support::kSystemPython, "-c", kCells, file.string()});
  // A failed run answers with its output, so the caller's comparison fails and shows the reason.
  return read.status == 0 ? read.output : "openpyxl failed: " + read.output;
}

TEST_F(Listing, MseWritesEveryRowIntoANewWorkbookInThePrivateDirectoryAndOpensIt) {
  shell_testing::FakeDesktop desktop(dir);
  ASSERT_FALSE(grid->qv_all_loaded);
  // A row other than the first, so that a pointer left at the start or the end by the export would
  // be noticed.
  grid->ActivateCell(3, 2);
  xsubfile("MSE");
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].text;
  EXPECT_TRUE(grid->qv_all_loaded) << "never a part of the rows exported as if it were all";
  EXPECT_EQ(grid->ActiveRow(), 3) << "the grid's row stays";
  EXPECT_EQ(tables::get(grid->qv_sfalias).number("ID"), 3.0) << "and so does its table's pointer";
  const auto opened = desktop.calls_of("xdg-open");
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(opened[0].arguments.size(), 1u);
  const std::filesystem::path file = opened[0].arguments[0];
  EXPECT_EQ(file.parent_path(), tables::private_temp_dir());
  EXPECT_EQ(file.extension(), ".xlsx");
  EXPECT_TRUE(file.filename().string().starts_with("Customers")) << file << ": named after the form";
  // The name field is 120 characters wide: \"row 1\" takes 5 and 115 blanks follow. Each data line
  // ends in one more blank because the script prints an empty word where a cell is not bold. The
  // empty NOTES cells are not printed, and 101 rows are the titles and 100 records.
  EXPECT_EQ(cells_of(file),
            "A1 Id bold\nB1 Name bold\nC1 NOTES bold\n"
            "A2 1 \nB2 row 1" + std::string(115, ' ') + " \n"
            "A3 2 \nB3 row 2" + std::string(115, ' ') + " \n"
            "A4 3 \nB4 row 3" + std::string(115, ' ') + " \n"
            "rows 101\n")
      << "the columns' captions as titles, a field without a column under its name";
}

TEST_F(Listing, TheExportFollowsTheGridsOrderAndLeavesOutDeletedRows) {
  shell_testing::FakeDesktop desktop(dir);
  grid->source_size = 4;
  grid->names = {"cherry", "apple", "banana", "damson"};
  grid->LoadSf(0);
  grid->Sort("NAME", names::Value(std::string("D")));
  tables::Table& temp = tables::get(grid->qv_sfalias);
  // Record 2 is apple, last in the descending order damson, cherry, banana, apple. With it left
  // out, the sheet has the titles and three records, 4 rows in all.
  temp.go_to(2);
  temp.mark_deleted();  // apple
  // The setting is off, so deleted rows would normally be visible; leaving them out is the
  // export's doing, and the setting must be off again afterwards.
  ASSERT_FALSE(tables::hide_deleted());
  grid->ActivateCell(1, 1);
  xsubfile("mse");
  ASSERT_EQ(desktop.calls_of("xdg-open").size(), 1u);
  const std::string cells = cells_of(desktop.calls_of("xdg-open")[0].arguments.at(0));
  EXPECT_NE(cells.find("A2 4 \nB2 damson"), std::string::npos) << cells;
  EXPECT_NE(cells.find("A3 1 \nB3 cherry"), std::string::npos) << cells;
  EXPECT_NE(cells.find("A4 3 \nB4 banana"), std::string::npos) << cells;
  EXPECT_NE(cells.find("rows 4\n"), std::string::npos) << cells;
  EXPECT_FALSE(tables::hide_deleted()) << "the setting is the user's again";
}

std::string contents(const std::filesystem::path& file) {
  // Binary mode keeps the line ends as written, which the search for a carriage return and line
  // feed relies on.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Listing, AFileExportReplacesAReadableFileWholeAndNeverAnOldBinaryOne) {
  std::string error;
  ASSERT_TRUE(export_grid_file(grid->qv_sfalias, grid, dir / "clientes", error)) << error;
  const std::string cells = cells_of(dir / "clientes.xlsx");
  EXPECT_EQ(cells.substr(0, cells.find("A2")), "A1 Id bold\nB1 Name bold\nC1 NOTES bold\n");
  EXPECT_NE(cells.find("rows 101\n"), std::string::npos) << "every row, a name without extension made an xlsx";
  for (const auto& entry : std::filesystem::directory_iterator(tables::private_temp_dir()))
    EXPECT_NE(entry.path().extension(), ".xlsx") << entry.path() << ": the copy written first is gone";

  ASSERT_TRUE(export_grid_file(grid->qv_sfalias, grid, dir / "clientes.csv", error)) << error;
  const std::string text = contents(dir / "clientes.csv");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Id,Name,NOTES");
  // The title line and 100 rows, each closed by a line end, the last one too.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 101);

  // The old workbook is longer than the new one, 300 rows against 101, so rows left over from it
  // would show in the row count.
  ASSERT_EQ(testing_support::run_command({testing_support::kSystemPython, "-c", R"(import sys, openpyxl
wb = openpyxl.Workbook()
for i in range(300): wb.active.append(['old', i])
wb.create_sheet('Other')
wb.save(sys.argv[1])
)",
                                          (dir / "old.xlsx").string()})
                .status,
            0);
  ASSERT_TRUE(export_grid_file(grid->qv_sfalias, grid, dir / "old.xlsx", error)) << error;
  const std::string replaced = cells_of(dir / "old.xlsx");
  EXPECT_NE(replaced.find("rows 101\n"), std::string::npos) << "no row of the old file is left below the grid's";
  EXPECT_EQ(replaced.find(" old "), std::string::npos) << replaced.substr(0, 200);

  const std::string binary = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 an old binary workbook";
  std::ofstream(dir / "viejo.xls", std::ios::binary) << binary;
  EXPECT_FALSE(export_grid_file(grid->qv_sfalias, grid, dir / "viejo.xls", error));
  EXPECT_NE(error.find("viejo.xls"), std::string::npos) << error;
  // The refusal is reported through the return value and the error text, which names the file, and
  // the bytes on disk stay as they were.
  EXPECT_EQ(contents(dir / "viejo.xls"), binary) << "never overwritten";
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].text;
}

TEST_F(Listing, ToExcelWritesTheTemporaryTableByItsAliasAndOpensNothing) {
  shell_testing::FakeDesktop desktop(dir);
  tables::select(1);  // another work area is current: the alias chooses the table
  grid->ToExcel((dir / "lineas.xlsx").string(), 2, 1, "Número");
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].text;
  EXPECT_TRUE(desktop.calls_of("xdg-open").empty()) << "visible 0: the file stays closed";
  const auto read = testing_support::run_command({testing_support::kSystemPython, "-c", R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws['A2'].value, ws['A2'].font.b, ws['B2'].value, ws['C2'].value, ws['A3'].value, ws.max_row)
for k in sorted(ws.column_dimensions): print(k, ws.column_dimensions[k].width)
)",
                                                  (dir / "lineas.xlsx").string()});
  ASSERT_EQ(read.status, 0);
  // Counted from the table after the export, so the expected row number follows what the table
  // holds instead of assuming all 100 rows.
  const int rows = static_cast<int>(tables::get(grid->qv_sfalias).live_count());
  // The widths are the longest text plus 2.7109375: 6 characters of \"Número\" give 8.71, the 120
  // of the name field 122.71 and the 5 of NOTES 7.71.
  EXPECT_EQ(read.output, "Número True NAME NOTES 1 " + std::to_string(2 + rows) +
                             "\nA 8.7109375\nB 122.7109375\nC 7.7109375\n")
      << "the caller's title, then the fields' names; the columns as wide as their longest texts";
}

TEST_F(Listing, TheFileExportAsksForTheFileWritesItThereAndACancelWritesNothing) {
  shared().qv_msgl = "eng";
  xsubfile("");  // no reply queued: cancelled
  ASSERT_EQ(dialogs.asked().size(), 1u);
  const auto& asked = dialogs.asked()[0];
  EXPECT_EQ(asked.kind, "save");
  EXPECT_EQ(asked.file.title, "Export to a file");
  EXPECT_EQ(asked.file.filter, "Workbook:xlsx;Comma-separated values:csv;Text:txt");
  EXPECT_EQ(asked.file.name, "Customers.xlsx") << "named after the form";
  EXPECT_TRUE(dialogs.shown().empty());
  // The file is asked for before any row is fetched, so a cancel costs no loading.
  EXPECT_FALSE(grid->qv_all_loaded) << "nothing was loaded for a cancelled export";

  // The queued reply has no extension; the file appears as clientes.xlsx.
  dialogs.reply((dir / "clientes").string());
  xsubfile("");
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].text;
  EXPECT_NE(cells_of(dir / "clientes.xlsx").find("rows 101\n"), std::string::npos);

  std::ofstream(dir / "viejo.xls", std::ios::binary) << "\xD0\xCF\x11\xE0 an old binary workbook";
  shared().qv_msgl = "spa";
  dialogs.reply((dir / "viejo.xls").string());
  xsubfile("");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  // Only the beginning is compared: the reason after the colon is the export's own error text.
  EXPECT_TRUE(dialogs.shown()[0].text.starts_with("No se exportó a \"" + (dir / "viejo.xls").string() + "\": "))
      << dialogs.shown()[0].text;
}

TEST_F(Listing, WithoutAGridTheExportsSayItInEachLanguage) {
  shell_testing::FakeDesktop desktop(dir);
  qvsubf->value = std::string("NOSUCH");
  struct Case {
    const char* language;
    const char* text;
  };
  const Case cases[] = {
      {"spa", "No hay una grilla para exportar."},
      {"por", "Não há uma grade para exportar."},
      {"ita", "Non c'è una griglia da esportare."},
      {"eng", "There is no grid to export."},
  };
  for (const Case& c : cases) {
    // Drops the message of the language before, so that the count of 1 holds for each case.
    dialogs.clear();
    shared().qv_msgl = c.language;
    xsubfile("MSE");
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.language;
    EXPECT_EQ(dialogs.shown()[0].text, c.text);
  }
  EXPECT_TRUE(desktop.calls().empty());
}

TEST_F(Listing, TheListingShowsTheVisibleColumnsUnderTheirCaptionsInTheGridsOrder) {
  grid->source_size = 3;
  grid->names = {"cherry", "apple", "banana"};
  grid->LoadSf(0);
  grid->AddColumn("NOTES", "Hidden", 50);
  // Qt counts columns from 0, so this hides the third, the NOTES column just added.
  grid->setColumnHidden(2, true);
  grid->Sort("NAME", names::Value(std::string("D")));
  const GridListing listing = grid_listing(grid->qv_sfalias, grid);
  ASSERT_EQ(listing.columns.size(), 2u);
  EXPECT_EQ(listing.columns[0].caption, "Id");
  EXPECT_TRUE(listing.columns[0].right);
  EXPECT_EQ(listing.columns[1].caption, "Name");
  // Descending by name: cherry is record 1, banana 3 and apple 2. The hidden column leaves no cell
  // in the rows.
  EXPECT_EQ(listing.rows, (std::vector<std::vector<std::string>>{{"1", "cherry"}, {"3", "banana"}, {"2", "apple"}}));

  // What a PDF reader finds on the page, in reading order.
  const std::string file = (dir / "listing.pdf").string();
  QVRptPDF pdf;
  int hdc = 0, x = 1440, y = 1440;
  ASSERT_EQ(pdf.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1), 1);
  // The file name is set before anything is drawn, and the document is ended before the printer,
  // so the PDF is complete when pdftotext opens it.
  ASSERT_EQ(pdf.QvSetDocName(hdc, file), 1);
  EXPECT_EQ(draw_grid_listing(pdf, hdc, listing), 1);
  ASSERT_EQ(pdf.QvEndDoc(hdc, 0), 1);
  pdf.QvEndPrn(hdc, 0);
  const auto text = testing_support::run_command({"pdftotext", "-layout", file, "-"});
  ASSERT_EQ(text.status, 0);
  std::istringstream lines(text.output);
  std::vector<std::string> words;
  for (std::string w; lines >> w;) words.push_back(w);
  ASSERT_GE(words.size(), 9u);
  // Nine words come before the footer: the title, two captions and three rows of two cells.
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 9),
            (std::vector<std::string>{"Customers", "Id", "Name", "1", "cherry", "3", "banana", "2", "apple"}));
  std::string footer;
  // The remaining words are joined without blanks, so the page number compares equal however the
  // reader splits it.
  for (std::size_t i = 9; i < words.size(); ++i) footer += words[i];
  EXPECT_EQ(footer, "1/1") << "the page's number under the rows";
}

}  // namespace
