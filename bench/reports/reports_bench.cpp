// A 200-page report drawn through the PDF report driver, against the same drawing made
// straight on libharu (the same coordinates, fonts, colours and saved states), written to
// a file each; prints the times of the best of three rounds and their ratio.
//
//   build/bench/reports/reports_bench [pages]
#include <hpdf.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/values/cp1252.h"
#include "runtime/qvform/reports/qvrptpdf.h"

namespace {

using Clock = std::chrono::steady_clock;
// With 40 rows the last line lies at 1440 + 39 * 340 = 14700 and its text ends at 15000, just
// above the total's frame at 15200; more rows would run into the frame.
constexpr int kRows = 40;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The number runs on through the report: page 2, row 5 gives 2 * 40 + 5 = 85. The accented letters
// make both sides deal with text beyond ASCII.
std::string item(int page, int row) { return "Artículo " + std::to_string(page * kRows + row) + " año"; }

// At 1440 report units per inch on A4: a title, a ruled table of kRows rows with a text
// and an amount each, and a framed total.
double through_driver(const std::string& file, int pages) {
  const auto start = Clock::now();
  QVRptPDF pdf;
  int hdc = 0, x = 1440, y = 1440;
  pdf.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 2, 1);
  pdf.QvSetDocName(hdc, file);
  for (int p = 0; p < pages; ++p) {
    pdf.QvStartPg(hdc, 0);
    pdf.QvDwTextNB(hdc, "Listado de artículos", 1440, 720, 10000, 1080, "Arial", 14, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    for (int r = 0; r < kRows; ++r) {
      const int top = 1440 + r * 340;
      pdf.QvDwLine(hdc, 1440, top, 10400, top, 1, 160, 160, 160);
      pdf.QvDwTextNB(hdc, item(p, r), 1500, top + 40, 7000, top + 300, "Arial", 10, 0, 0, 0, 0, 0, 1, 0, 0, 0);
      pdf.QvDwTextNB(hdc, std::to_string(r * 37) + ",50", 7000, top + 40, 10300, top + 300, "Arial", 10, 2, 0, 0, 0, 0,
                     1, 0, 0, 0);
    }
    pdf.QvDwRect(hdc, 7000, 15200, 10400, 15600, 1, 0, 0, 0, 1, 230, 230, 230);
    pdf.QvEndPg(hdc, 0);
  }
  // Ending the document counts in the time, as saving and freeing do in the libharu version.
  pdf.QvEndDoc(hdc, 0);
  return seconds_since(start);
}

// The same page, the report units already turned into points.
double straight(const std::string& file, int pages) {
  const auto start = Clock::now();
  // The handler only prints and returns, so drawing goes on after an error and a time still comes
  // out; look at stderr before trusting a ratio.
  HPDF_Doc doc = HPDF_New([](HPDF_STATUS error, HPDF_STATUS detail,
                             void*) { std::fprintf(stderr, "libharu: %04X %u\n", (unsigned)error, (unsigned)detail); },
                          nullptr);
  HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
  // Draws one string at a baseline point. The mode is libharu's number for text rendering: 2 fills
  // and strokes the title, 4 fills the row texts and adds their glyphs to the clipping path.
  const auto text = [&](HPDF_Page page, const std::string& s, double x, double y, int mode) {
    HPDF_Page_GSave(page);
    HPDF_Page_SetTextRenderingMode(page, static_cast<HPDF_TextRenderingMode>(mode));
    HPDF_Page_SetFontAndSize(page, font, 10);
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
    // The font uses WinAnsiEncoding, one byte for each character; left in UTF-8, an accented
    // letter would show as two wrong glyphs.
    const std::string bytes = values::utf8_to_cp1252(s);
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, x, y, bytes.c_str());
    HPDF_Page_EndText(page);
    // Mode 4 leaves the glyphs as the clipping area, so without this restore whatever is drawn
    // later on the page would be cut to their shapes.
    HPDF_Page_GRestore(page);
  };
  for (int p = 0; p < pages; ++p) {
    HPDF_Page page = HPDF_AddPage(doc);
    HPDF_Page_SetWidth(page, 595);
    HPDF_Page_SetHeight(page, 842);
    text(page, "Listado de artículos", 72, 792 - 14, 2);
    for (int r = 0; r < kRows; ++r) {
      // One report unit is 72 / 1440 = 0.05 points, and PDF measures y upwards from the foot of
      // the page: row 0 gives 842 - 72 = 770, row 39 gives 842 - 735 = 107.
      const double top = 842 - (1440 + r * 340) * 0.05;
      HPDF_Page_GSave(page);
      HPDF_Page_SetRGBStroke(page, 160 / 255.0, 160 / 255.0, 160 / 255.0);
      HPDF_Page_SetLineWidth(page, 1);
      HPDF_Page_MoveTo(page, 72, top);
      HPDF_Page_LineTo(page, 520, top);
      HPDF_Page_Stroke(page);
      HPDF_Page_GRestore(page);
      // The left edge 1500 becomes 75 points and the 40 units of margin become 2; the last 10 is
      // the font size, which takes the top of the text down to its baseline.
      text(page, item(p, r), 75, top - 2 - 10, 4);
      const std::string amount = std::to_string(r * 37) + ",50";
      // libharu gives widths in thousandths of the font size, so at size 10 the division is by
      // 100. Row 0's "0,50" measures 1946, or 19.46 points, and starts at 515 - 19.46 = 495.54,
      // which puts its right end at 10300 units.
      const double width =
          HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(amount.data()), amount.size()).width / 100.0;
      text(page, amount, 515 - width, top - 2 - 10, 4);
    }
    HPDF_Page_GSave(page);
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
    HPDF_Page_SetRGBFill(page, 0.9, 0.9, 0.9);
    // The frame from 7000, 15200 to 10400, 15600, given by its lower left corner: x 350, y 842 -
    // 780 = 62, 170 wide and 20 high.
    HPDF_Page_Rectangle(page, 350, 62, 170, 20);
    HPDF_Page_FillStroke(page);
    HPDF_Page_GRestore(page);
  }
  HPDF_SaveToFile(doc, file.c_str());
  HPDF_Free(doc);
  return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
  const auto dir = std::filesystem::temp_directory_path() / ("qv-reports-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Starts above any real time, so that the first round replaces it.
  double driver = 1e9, baseline = 1e9;
  for (int round = 0; round < 3; ++round) {
    driver = std::min(driver, through_driver((dir / "driver.pdf").string(), pages));
    baseline = std::min(baseline, straight((dir / "straight.pdf").string(), pages));
  }
  std::printf("%d pages: the PDF report driver %.3f s, libharu straight %.3f s, ratio %.2f\n", pages, driver, baseline,
              driver / baseline);
  std::filesystem::remove_all(dir);
}
