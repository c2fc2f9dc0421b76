// What the grid's context menu runs: the application's own xsubfile, or the runtime's
// default, which lists the grid's rows in the report library's preview.
#include "runtime/qvform/grids/xsubfile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <sstream>

#include "platform/desktop/dialogs.h"
#include "platform/names/names.h"
#include "platform/names/variables.h"
#include "platform/report/library.h"
#include "platform/report/preview_window.h"
#include "platform/report/qt_library.h"
#include "runtime/qvform/grids/grid_listing.h"
#include "runtime/qvform/reports/qvrptpdf.h"
#include "startup/ground/shared.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"
#include "tests/support/command.h"
#include "tests/support/work_dir.h"

namespace {

class Listing : public testing::Test {
 protected:
  void SetUp() override {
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
    report::set_library(nullptr);
    desktop::set_dialogs(nullptr);
    names::text_procedures().remove("xsubfile");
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
  names::text_procedures().add("XSUBFILE", [&received](const std::string& mode) { received.push_back(mode); });
  for (const char* mode : {"PRN", "", "MSE"}) xsubfile(mode);
  EXPECT_EQ(received, (std::vector<std::string>{"PRN", "", "MSE"}));
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Listing, PrnListsEveryRowOfTheGridInThePreviewLoadingTheRestFirst) {
  report::QtLibrary lib;
  report::set_library(&lib);
  ASSERT_FALSE(grid->qv_all_loaded);
  xsubfile("PRN");
  EXPECT_TRUE(grid->qv_all_loaded) << "never a part of the rows listed as if it were all";
  ASSERT_TRUE(lib.preview());
  EXPECT_EQ(lib.preview()->page_count(), 3) << "100 rows at 45 a page";
  EXPECT_EQ(lib.preview()->windowTitle().toStdString(), "Customers");
  lib.preview()->close();
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Listing, WithoutAGridTheListingSaysSoInTheMessageLanguage) {
  qvsubf->value = std::string("NOSUCH");
  shared().qv_msgl = "eng";
  xsubfile("PRN");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "There is no grid to list.");
}

TEST_F(Listing, TheExportAndTheSpreadsheetAreNotAvailableInEachLanguage) {
  struct Case {
    const char* language;
    const char* mode;
    const char* text;
  };
  const Case cases[] = {
      {"spa", "", "La exportación a un archivo no está disponible."},
      {"por", "", "A exportação para um arquivo não está disponível."},
      {"ita", "", "L'esportazione in un file non è disponibile."},
      {"eng", "", "Export to a file is not available."},
      {"spa", "MSE", "La apertura en la planilla de cálculo no está disponible."},
      {"por", "mse", "A abertura na planilha não está disponível."},
      {"ita", "MSE", "L'apertura nel foglio di calcolo non è disponibile."},
      {"eng", "MSE", "Opening in the spreadsheet program is not available."},
  };
  for (const Case& c : cases) {
    dialogs.clear();
    shared().qv_msgl = c.language;
    xsubfile(c.mode);
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.language << " " << c.mode;
    EXPECT_EQ(dialogs.shown()[0].text, c.text);
  }
}

TEST_F(Listing, TheListingShowsTheVisibleColumnsUnderTheirCaptionsInTheGridsOrder) {
  grid->source_size = 3;
  grid->names = {"cherry", "apple", "banana"};
  grid->LoadSf(0);
  grid->AddColumn("NOTES", "Hidden", 50);
  grid->setColumnHidden(2, true);
  grid->Sort("NAME", names::Value(std::string("D")));
  const GridListing listing = grid_listing(grid->qv_sfalias, grid);
  ASSERT_EQ(listing.columns.size(), 2u);
  EXPECT_EQ(listing.columns[0].caption, "Id");
  EXPECT_TRUE(listing.columns[0].right);
  EXPECT_EQ(listing.columns[1].caption, "Name");
  EXPECT_EQ(listing.rows, (std::vector<std::vector<std::string>>{{"1", "cherry"}, {"3", "banana"}, {"2", "apple"}}));

  // What a PDF reader finds on the page, in reading order.
  const std::string file = (dir / "listing.pdf").string();
  QVRptPDF pdf;
  int hdc = 0, x = 1440, y = 1440;
  ASSERT_EQ(pdf.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1), 1);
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
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 9),
            (std::vector<std::string>{"Customers", "Id", "Name", "1", "cherry", "3", "banana", "2", "apple"}));
  std::string footer;
  for (std::size_t i = 9; i < words.size(); ++i) footer += words[i];
  EXPECT_EQ(footer, "1/1") << "the page's number under the rows";
}

}  // namespace
