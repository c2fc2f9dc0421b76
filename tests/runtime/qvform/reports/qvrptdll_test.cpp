// The report-library driver: every operation reaches the library unchanged, and the Qt
// library's file and preview outputs against the PDF driver, as poppler's tools read both.
#include "runtime/qvform/reports/qvrptdll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "platform/report/library.h"
#include "platform/report/qt_library.h"
#include "runtime/qvform/reports/qvrptpdf.h"
#include "tests/support/command.h"
#include "tests/support/work_dir.h"

using testing_support::run_command;

namespace {

// Records each call as its name and arguments, writes known values into the by-reference
// arguments, and answers every call with the result it is given.
class RecordingLibrary : public report::Library {
 public:
  std::vector<std::string> calls;
  int result = 0;

  template <class... A>
  int record(const char* name, const A&... args) {
    // Numbers and strings go through the same stream without quotes, so a call reads as
    // QvPrnCfg(cfg). The comma before an argument is held back for the first one.
    std::ostringstream line;
    line << name << "(";
    const char* sep = "";
    ((line << sep << args, sep = ","), ...);
    line << ")";
    calls.push_back(line.str());
    return result;
  }

  int QvPrInit(int* hdc, int a, int* x, int* y, int b, const std::string& c, const std::string& d, const std::string& e,
               int f, int g, int h, int i, int j, int k, int l, int m, int n, int o, int p) override {
    // The call is logged before the three references are overwritten, so the log keeps what the
    // caller passed in and the caller sees what the library gave back.
    const int r = record("QvPrInit", *hdc, a, *x, *y, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
    *hdc = 42, *x = 1234, *y = 5678;
    return r;
  }
  int QvPrnCfg(const std::string& s) override { return record("QvPrnCfg", s); }
  int QvStartPg(int h, int f) override { return record("QvStartPg", h, f); }
  int QvEndPg(int h, int f) override { return record("QvEndPg", h, f); }
  int QvEndDoc(int h, int f) override { return record("QvEndDoc", h, f); }
  int QvEndPrn(int h, int f) override { return record("QvEndPrn", h, f); }
  int QvDwLine(int h, int a, int b, int c, int d, int e, int f, int g, int i) override {
    return record("QvDwLine", h, a, b, c, d, e, f, g, i);
  }
  int QvDwRectNB(int h, int a, int b, int c, int d, int e, int f, int g, int i) override {
    return record("QvDwRectNB", h, a, b, c, d, e, f, g, i);
  }
  int QvDwRect(int h, int a, int b, int c, int d, int e, int f, int g, int i, int j, int k, int l, int m) override {
    return record("QvDwRect", h, a, b, c, d, e, f, g, i, j, k, l, m);
  }
  int QvDwTextNB(int h, const std::string& t, int a, int b, int c, int d, const std::string& f, int s, int al, int bo,
                 int it, int un, int st, int p, int r, int g, int bl) override {
    return record("QvDwTextNB", h, t, a, b, c, d, f, s, al, bo, it, un, st, p, r, g, bl);
  }
  int QvDwText(int h, const std::string& t, int a, int b, int c, int d, const std::string& f, int s, int al, int bo,
               int it, int un, int st, int p, int r, int g, int bl, int m, int br, int bg, int bb) override {
    return record("QvDwText", h, t, a, b, c, d, f, s, al, bo, it, un, st, p, r, g, bl, m, br, bg, bb);
  }
  int QvDwBMap(int h, const std::string& n, int a, int b, int c, int d) override {
    return record("QvDwBMap", h, n, a, b, c, d);
  }
  int QvRptMng() override { return record("QvRptMng"); }
  int QvRptWndMaximize() override { return record("QvRptWndMaximize"); }
  int QvRptWndNormal() override { return record("QvRptWndNormal"); }
  int QvRptWndOnTop() override { return record("QvRptWndOnTop"); }
  int QvIsAlive() override { return record("QvIsAlive"); }
  int QvIsAliveDoc(int h) override { return record("QvIsAliveDoc", h); }
  int QvPrTextInit(int* hdc, int a, int* x, int* y, const std::string& b, const std::string& c, const std::string& d,
                   int e, int f, int g, int i, int j, int k) override {
    // The values written here differ from those of QvPrInit, so a driver that sent one
    // initialisation to the other would be noticed.
    const int r = record("QvPrTextInit", *hdc, a, *x, *y, b, c, d, e, f, g, i, j, k);
    *hdc = 43, *x = 80, *y = 66;
    return r;
  }
  int QvPrnCmd(int h, const std::string& s) override { return record("QvPrnCmd", h, s); }
  int QvGetPageSizeX(int h) override { return record("QvGetPageSizeX", h); }
  int QvGetPageSizeY(int h) override { return record("QvGetPageSizeY", h); }
  int QvSetDocName(int h, const std::string& n) override { return record("QvSetDocName", h, n); }
  int QvSetDocFormat(int h, int f) override { return record("QvSetDocFormat", h, f); }
  int QvRVSetLanguage(const std::string& s) override { return record("QvRVSetLanguage", s); }
};

// Installs a library for the life of a scope. It keeps only a pointer, so it must be declared
// after the library: it is then destroyed first, and the global pointer is cleared while the
// library still exists.
struct Installed {
  explicit Installed(report::Library& l) { report::set_library(&l); }
  ~Installed() { report::set_library(nullptr); }
};

TEST(QVRptDLL, EveryOperationReachesTheLibraryUnchangedAndItsResultComesBack) {
  // A result of 7 shows that the driver passes the number on as it is and does not reduce it to
  // yes or no.
  for (int result : {0, 1, 7}) {
    RecordingLibrary lib;
    lib.result = result;
    Installed installed(lib);
    QVRptDLL dll;
    int hdc = -1, x = 1440, y = 720;
    // A braced list is evaluated from left to right, so the calls are logged in the order written
    // here. Neighbouring arguments mostly differ, which makes a swapped pair visible in the log.
    const std::vector<int> results = {
        dll.QvPrInit(hdc, 1, x, y, 2, "qvd", "form", "printer", 3, 4, 9, 16838, 11906, 100, 2, 5, 6, 2, 3),
        dll.QvPrnCfg("cfg"),
        dll.QvStartPg(42, 1),
        dll.QvDwLine(42, 1, 2, 3, 4, 5, 6, 7, 8),
        dll.QvDwRectNB(42, 1, 2, 3, 4, 5, 6, 7, 8),
        dll.QvDwRect(42, 1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 10, 11),
        dll.QvDwTextNB(42, "Año", 1, 2, 3, 4, "Arial", 10, 2, 1, 0, 1, 0, 1, 10, 20, 30),
        dll.QvDwText(42, "€", 1, 2, 3, 4, "Courier New", 8, 1, 0, 1, 0, 1, 2, 1, 2, 3, 1, 4, 5, 6),
        dll.QvDwBMap(42, "logo.png", 1, 2, 3, 4),
        dll.QvEndPg(42, 0),
        dll.QvEndDoc(42, 0),
        dll.QvEndPrn(42, 0),
        dll.QvRptMng(),
        dll.QvRptWndMaximize(),
        dll.QvRptWndNormal(),
        dll.QvRptWndOnTop(),
        dll.QvIsAlive(),
        dll.QvIsAliveDoc(42),
        dll.QvPrnCmd(42, "\x1b@"),
        static_cast<int>(dll.QvGetPageSizeX(42)),
        static_cast<int>(dll.QvGetPageSizeY(42)),
        dll.QvSetDocName(42, "out.pdf"),
        dll.QvSetDocFormat(42, 1),
        dll.QvRVSetLanguage("por"),
    };
    // These are the values the recorder wrote, so they prove that the driver hands its caller's
    // own variables through by reference.
    EXPECT_EQ(hdc, 42);
    EXPECT_EQ(x, 1234);
    EXPECT_EQ(y, 5678);
    int thdc = 5, tx = 10, ty = 6;
    // Made after the list above, this call is the last in the expected log.
    EXPECT_EQ(dll.QvPrTextInit(thdc, 0, tx, ty, "ini", "form", "lp0", 1, 16838, 11906, 8, 12, 66), result);
    EXPECT_EQ(thdc, 43);
    EXPECT_EQ(tx, 80);
    EXPECT_EQ(ty, 66);
    for (int r : results) EXPECT_EQ(r, result);
    // The first entry shows -1, 1440 and 720, the values before the call, although the variables
    // now hold 42, 1234 and 5678.
    const std::vector<std::string> expected = {
        "QvPrInit(-1,1,1440,720,2,qvd,form,printer,3,4,9,16838,11906,100,2,5,6,2,3)",
        "QvPrnCfg(cfg)",
        "QvStartPg(42,1)",
        "QvDwLine(42,1,2,3,4,5,6,7,8)",
        "QvDwRectNB(42,1,2,3,4,5,6,7,8)",
        "QvDwRect(42,1,2,3,4,5,6,7,8,1,9,10,11)",
        "QvDwTextNB(42,Año,1,2,3,4,Arial,10,2,1,0,1,0,1,10,20,30)",
        "QvDwText(42,€,1,2,3,4,Courier New,8,1,0,1,0,1,2,1,2,3,1,4,5,6)",
        "QvDwBMap(42,logo.png,1,2,3,4)",
        "QvEndPg(42,0)",
        "QvEndDoc(42,0)",
        "QvEndPrn(42,0)",
        "QvRptMng()",
        "QvRptWndMaximize()",
        "QvRptWndNormal()",
        "QvRptWndOnTop()",
        "QvIsAlive()",
        "QvIsAliveDoc(42)",
        "QvPrnCmd(42,\x1b@)",
        "QvGetPageSizeX(42)",
        "QvGetPageSizeY(42)",
        "QvSetDocName(42,out.pdf)",
        "QvSetDocFormat(42,1)",
        "QvRVSetLanguage(por)",
        "QvPrTextInit(5,0,10,6,ini,form,lp0,1,16838,11906,8,12,66)",
    };
    // Comparing the whole log also catches an extra, a missing or a reordered call.
    EXPECT_EQ(lib.calls, expected);
  }
}

// A two-page order drawn through any output: header texts, a ruled table, totals, a logo.
void draw_order(ReportOutput& out, int hdc, const std::string& logo) {
  // The results of the drawing calls are not looked at, so the same drawing serves both drivers
  // and also the tests that pass an empty logo name. It needs an output that is already
  // initialised and leaves ending the document to the caller.
  for (int page = 1; page <= 2; ++page) {
    out.QvStartPg(hdc, 0);
    out.QvDwTextNB(hdc, "Pedido", 1440, 1000, 10000, 1400, "Arial", 16, 0, 1, 0, 0, 0, 1, 0, 0, 128);
    out.QvDwTextNB(hdc, "Página", 1440, 1500, 10000, 1800, "Arial", 10, 2, 0, 0, 0, 0, 1, 0, 0, 0);
    out.QvDwTextNB(hdc, "Año 2026", 1440, 1900, 10000, 2200, "Times New Roman", 10, 1, 0, 0, 0, 0, 1, 0, 0, 0);
    // The frame is 3600 units high, exactly the six rows of 600 drawn below.
    out.QvDwRectNB(hdc, 1440, 2400, 10000, 6000, 1, 0, 0, 0);
    for (int row = 0; row < 6; ++row) {
      // The tops run from 2400 to 5400. The first line therefore lies on the frame's upper edge,
      // and the frame itself closes the last row at 6000.
      const int top = 2400 + row * 600;
      out.QvDwLine(hdc, 1440, top, 10000, top, 1, 128, 128, 128);
      out.QvDwTextNB(hdc, "Artículo " + std::to_string(row + 1), 1600, top + 100, 6000, top + 500, "Arial", 10, 0, 0, 0,
                     0, 0, 1, 0, 0, 0);
      // The amounts run from 125,50 to 750,50. The euro sign, like the accents in the other texts,
      // tests characters outside ASCII.
      out.QvDwTextNB(hdc, std::to_string((row + 1) * 125) + ",50 €", 6000, top + 100, 9800, top + 500, "Arial", 10, 2,
                     0, 0, 0, 0, 1, 0, 0, 0);
    }
    out.QvDwText(hdc, "Total", 6000, 6200, 9800, 6600, "Arial", 12, 2, 0, 0, 1, 0, 1, 0, 0, 0, 1, 230, 230, 230);
    // The target is a square of 1000 by 1000, while the logo made for the file test is twice as
    // wide as high, so a driver that stretched it to fill the square would distort it.
    out.QvDwBMap(hdc, logo, 10500, 1000, 11500, 2000);
    out.QvEndPg(hdc, 0);
  }
}

// A word's left edge and the bottom of its line box (the baseline less the font's
// descent, which the two fonts of a family nearly share; their ascents differ).
struct Word {
  int page;
  double x_min, y_max;
  std::string text;
};

std::vector<Word> words_of(const std::string& file) {
  // With -bbox, pdftotext writes one element for each page and one for each word with its box; the
  // final "-" sends them to standard output.
  const std::string html = run_command({"pdftotext", "-bbox", file, "-"}).output;
  std::vector<Word> words;
  int page = 0;
  // The pattern matches either the start of a page or a whole word, of which it captures the left
  // edge, the bottom edge and the text. The raw string has its own delimiter because the pattern
  // contains a parenthesis followed by a quote, which would end a plain one.
  const std::regex token(
      R"re(<page |<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), token); it != std::sregex_iterator(); ++it) {
    // A page match leaves the first group empty, while a word match needs at least one digit
    // there. Counting at the page's start gives the words of the first page the number 1.
    if ((*it)[1].length() == 0) {
      ++page;
      continue;
    }
    words.push_back({page, std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  }
  return words;
}

// The share of pixels, over both files' pages rasterised at 50 dpi, that differ clearly.
double differing_share(const testing_support::WorkDir& dir, const std::string& a, const std::string& b) {
  // pdftoppm appends the page number to the prefix, so a two-page file leaves a-1.png and a-2.png.
  run_command({"pdftoppm", "-r", "50", "-png", a, (dir / "a").string()});
  run_command({"pdftoppm", "-r", "50", "-png", b, (dir / "b").string()});
  long differing = 0, total = 0;
  for (const char* page : {"-1.png", "-2.png"}) {
    const QImage one(QString::fromStdString((dir / (std::string("a") + page)).string()));
    const QImage two(QString::fromStdString((dir / (std::string("b") + page)).string()));
    EXPECT_EQ(one.size(), two.size());
    // Returning 1, the largest share, makes the caller's limit fail as well. The null check is
    // needed because two images that failed to load both have an empty size and would pass as
    // equal.
    if (one.size() != two.size() || one.isNull()) return 1;
    for (int y = 0; y < one.height(); ++y)
      for (int x = 0; x < one.width(); ++x) {
        const QRgb p = one.pixel(x, y), q = two.pixel(x, y);
        // The limit of 96 grey levels lets soft glyph edges pass but not missing ink. A table line
        // of grey 128 absent on one side differs from white by 127 and counts; the pale fill of
        // 230 differs by only 25 and does not.
        if (std::abs(qGray(p) - qGray(q)) > 96) ++differing;
        ++total;
      }
  }
  return static_cast<double>(differing) / total;
}

TEST(QtReportLibrary, AFileOutputMatchesThePdfDriversPageForPage) {
  testing_support::WorkDir dir;
  // Twice as wide as high, so that a change of proportions can be measured at the end of the test.
  QImage logo(60, 30, QImage::Format_RGB32);
  logo.fill(QColor(0, 90, 160));
  const std::string logo_file = (dir / "logo.png").string();
  ASSERT_TRUE(logo.save(QString::fromStdString(logo_file)));

  QVRptDLL dll;
  // No library is installed in this test, so the driver works with the one it has by default.
  int hdc = 0, x = 1440, y = 1440;
  ASSERT_EQ(dll.QvPrInit(hdc, 2, x, y, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1), 1);
  // The resolution passed in is replaced by the page size in the same units. A4 is 595 by 842
  // points, and at 1440 units per inch a point is 20 units: 11900 by 16840.
  EXPECT_EQ(x, 11900);
  EXPECT_EQ(y, 16840);
  EXPECT_EQ(dll.QvIsAliveDoc(hdc), 1);
  // The file name is given after the output is created and before anything is drawn.
  ASSERT_EQ(dll.QvSetDocName(hdc, (dir / "library.pdf").string()), 1);
  draw_order(dll, hdc, logo_file);
  ASSERT_EQ(dll.QvEndDoc(hdc, 0), 1);
  EXPECT_EQ(dll.QvEndPrn(hdc, 0), 1);
  // The handle answers 1 once initialised and 0 after QvEndPrn has released it.
  EXPECT_EQ(dll.QvIsAliveDoc(hdc), 0);

  QVRptPDF pdf;
  int phdc = 0, px = 1440, py = 1440;
  // The PDF driver gets the same page arguments and the same drawing, so differences found below
  // come from the two writers.
  pdf.QvPrInit(phdc, 0, px, py, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1);
  ASSERT_EQ(pdf.QvSetDocName(phdc, (dir / "driver.pdf").string()), 1);
  draw_order(pdf, phdc, logo_file);
  ASSERT_EQ(pdf.QvEndDoc(phdc, 0), 1);

  const std::string one = (dir / "library.pdf").string(), two = (dir / "driver.pdf").string();
  for (const std::string& file : {one, two}) {
    const std::string info = run_command({"pdfinfo", file}).output;
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2"))) << file;
    // The fraction is optional because the writers may state the page size with different
    // precision.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595(\\.[0-9]+)? x 842(\\.[0-9]+)? pts"))) << info;
  }
  const std::vector<Word> a = words_of(one), b = words_of(two);
  // This stops the test when the counts differ, as the loop below reads both lists by one index.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].page, b[i].page);
    // One point of tolerance, a 72nd of an inch, allows for rounding and for slightly different
    // font metrics but not for a misplaced column.
    EXPECT_NEAR(a[i].x_min, b[i].x_min, 1) << a[i].text;
    EXPECT_NEAR(a[i].y_max, b[i].y_max, 1) << a[i].text;
  }
  // Glyph shapes and anti-aliasing differ between the two writers; the pages do not.
  EXPECT_LT(differing_share(dir, one, two), 0.01);
  // The logo keeps its proportions in both: equal horizontal and vertical resolution.
  for (const std::string& file : {one, two}) {
    std::istringstream list(run_command({"pdfimages", "-list", file}).output);
    int images = 0;
    for (std::string line; std::getline(list, line);) {
      std::istringstream fields(line);
      // Splits the line at runs of blanks; the empty braces stand for the end-of-stream iterator.
      std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
      // Drops the heading, whose third column reads "type", and the rule under it, which has too
      // few fields. The length is tested first so that f[2] exists.
      if (f.size() < 14 || f[2] != "image") continue;  // page num type ... x-ppi y-ppi
      ++images;
      // Fitted to the width of its square, the logo would be 60 pixels over 1000/1440 inch and 30
      // over half that, about 86 per inch both ways. Stretched to the full height it would show 86
      // against 43.
      EXPECT_EQ(f[12], f[13]) << file << ": " << line;
    }
    // One logo for each of the two pages; a smaller number would mean that it was left out
    // somewhere.
    EXPECT_EQ(images, 2) << file;
  }
}

TEST(QtReportLibrary, ThePreviewShowsThePagesAndAnswersWhileItIsOpen) {
  report::QtLibrary lib;
  // The test keeps its own library, since the preview window is reached through it and not through
  // the driver.
  Installed installed(lib);
  QVRptDLL dll;
  int hdc = 0, x = 96, y = 96;
  EXPECT_EQ(dll.QvRVSetLanguage("spa"), 1);
  ASSERT_EQ(dll.QvPrInit(hdc, 1, x, y, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1), 1);
  // An output being prepared does not count as alive here: QvIsAlive reports on the preview
  // window, which appears with QvEndDoc.
  EXPECT_EQ(dll.QvIsAlive(), 0);
  // The order's coordinates are meant for 1440 units per inch, not 96, but only the page count and
  // the page size are checked here.
  draw_order(dll, hdc, "");
  ASSERT_EQ(dll.QvEndDoc(hdc, 0), 1);
  ASSERT_TRUE(lib.preview());
  EXPECT_EQ(dll.QvIsAlive(), 1);
  EXPECT_EQ(lib.preview()->page_count(), 2);
  lib.preview()->show_page(2);
  EXPECT_EQ(lib.preview()->current_page(), 2);
  EXPECT_EQ(lib.preview()->findChild<QLabel*>("position")->text().toStdString(), "Página 2 de 2");
  const QImage page = lib.preview()->rendered();
  // A4 at 96 pixels per inch: 595 x 96 / 72 = 793.3, cut to 793.
  EXPECT_EQ(page.width(), 793);
  EXPECT_EQ(dll.QvRptWndOnTop(), 1);
  lib.preview()->close();
  // The close is carried through by the event loop, so the driver is asked again only after events
  // have run.
  QApplication::processEvents();
  EXPECT_EQ(dll.QvIsAlive(), 0);
  // The same call returned 1 while the window was open; with nothing to raise it returns 0.
  EXPECT_EQ(dll.QvRptWndOnTop(), 0);
}

TEST(QtReportLibrary, PngPagesAndRefusedOutputs) {
  testing_support::WorkDir dir;
  report::QtLibrary lib;
  Installed installed(lib);
  QVRptDLL dll;
  int hdc = 0, x = 72, y = 72;
  // The 2 before the 9, where the other tests pass 1, turns the page on its side. At 72 units per
  // inch the width is then the long side of A4 in points, 842.
  ASSERT_EQ(dll.QvPrInit(hdc, 2, x, y, 0, "", "", "", 0, 2, 9, 0, 0, 0, 1, 0, 0, 2, 1), 1);
  EXPECT_EQ(x, 842) << "landscape";
  EXPECT_EQ(dll.QvSetDocFormat(hdc, 1), 1);
  // Neither this refused format nor the refused name below spoils the output: the later name is
  // accepted and the document still ends with 1.
  EXPECT_EQ(dll.QvSetDocFormat(hdc, 5), 0);
  // The folder "none" has not been created, so no file can be written there, and this is reported
  // when the name is set rather than at the end.
  EXPECT_EQ(dll.QvSetDocName(hdc, (dir / "none" / "x.png").string()), 0);
  ASSERT_EQ(dll.QvSetDocName(hdc, (dir / "order.png").string()), 1);
  draw_order(dll, hdc, "");
  ASSERT_EQ(dll.QvEndDoc(hdc, 0), 1);
  // The long side at 150 pixels per inch: 842 x 150 / 72 = 1754.
  EXPECT_EQ(QImage(QString::fromStdString((dir / "order.png").string())).width(), 1754);
  // The first page takes the name as given, and the second gets its number before the extension.
  EXPECT_TRUE(dir.exists("order-2.png"));
  EXPECT_EQ(dll.QvStartPg(999, 0), 0) << "no such output";
  // The document has already ended, so its handle no longer has a page to draw on.
  EXPECT_EQ(dll.QvDwLine(hdc, 0, 0, 1, 1, 1, 0, 0, 0), 0) << "no page open";
  int bad = 0, zero = 0, res = 72;
  // A resolution of zero in one direction is enough for the output to be refused, even though the
  // other is valid.
  EXPECT_EQ(dll.QvPrInit(bad, 2, zero, res, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1), 0);
}

}  // namespace
