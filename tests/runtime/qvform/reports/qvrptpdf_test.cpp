// The PDF report driver, checked with poppler's tools: what pdfinfo, pdftotext, pdffonts and
// pdfimages read from the file, and the drawing operators in its content stream.
#include "runtime/qvform/reports/qvrptpdf.h"

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/command.h"
#include "tests/support/work_dir.h"

using testing_support::run_command;

namespace {

// Binary mode keeps the PDF's bytes as written, so the tests can search them for exact operators.
// A file that cannot be opened gives an empty string, and the searches then fail.
std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A driver opened on a file of the working directory at a resolution and paper code.
struct Output {
  QVRptPDF pdf;
  int hdc = -1;
  // In and out: both go into QvPrInit holding the resolution and come back holding the page's
  // width and height in report units.
  int x, y;
  std::string file;

  // The checks here are EXPECT, since gtest's ASSERT returns from the function and cannot be used
  // in a constructor. A failed opening is therefore reported, but the test runs on.
  Output(const testing_support::WorkDir& dir, int resolution, int paper, int width_twips = 0, int length_twips = 0)
      : x(resolution), y(resolution), file((dir / "report.pdf").string()) {
    // The driver takes the length before the width, the reverse of this constructor's own order.
    EXPECT_EQ(pdf.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 0, paper, length_twips, width_twips, 0, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(pdf.QvSetDocName(hdc, file), 1);
  }
  // Closes page, document and printer in that order and only then reads the file, so the text
  // returned is that of the finished PDF. Call it once, after the last drawing.
  std::string end() {
    EXPECT_EQ(pdf.QvEndPg(hdc, 0), 1);
    EXPECT_EQ(pdf.QvEndDoc(hdc, 0), 1);
    EXPECT_EQ(pdf.QvEndPrn(hdc, 0), 1);
    return read_all(file);
  }
  // Draws 12 point black text without a background and returns the driver's answer. The last three
  // arguments passed on are the red, green and blue of the text.
  int text(const std::string& s, int l, int t, int r, int b, int align, const std::string& font = "Arial", int bold = 0,
           int under = 0, int strike = 0) {
    return pdf.QvDwTextNB(hdc, s, l, t, r, b, font, 12, align, bold, 0, under, strike, 1, 0, 0, 0);
  }
};

struct Word {
  double x_min, x_max;
  std::string text;
};

// The words of the first page with their boxes, as pdftotext -bbox gives them.
std::vector<Word> words_of(const std::string& file) {
  // The final "-" sends pdftotext's result to standard output, where run_command can take it.
  const auto html = run_command({"pdftotext", "-bbox", file, "-"}).output;
  std::vector<Word> words;
  // Only xMin, xMax and the text are captured; the y values are matched but dropped. The text
  // stays as HTML, so a character such as & would come back as its entity.
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  return words;
}

// Sizes are whole points scaled by resolution / 72 and cut, not rounded: A4 at 96 gives 842 * 96 /
// 72 = 1122.67, answered as 1122. Papers 256 and 4711 take their size from the twips instead, 20
// to the point: 16838 / 20 = 841.9 becomes 841.
TEST(QVRptPDF, OpeningAnswersThePageInReportUnitsAndPdfinfoSeesItsSize) {
  struct Case {
    int resolution, paper, width_twips, length_twips;
    int x, y;            // report units answered by QvPrInit
    const char* points;  // pdfinfo's page size
  } cases[] = {
      {1440, 9, 0, 0, 11900, 16840, "595 x 842"},      {1440, 1, 0, 0, 12240, 15840, "612 x 792"},
      {96, 9, 0, 0, 793, 1122, "595 x 842"},           {72, 11, 0, 0, 421, 595, "421 x 595"},
      {72, 5, 0, 0, 612, 1008, "612 x 1008"},          {72, 7, 0, 0, 522, 756, "522 x 756"},
      {72, 13, 0, 0, 515, 728, "515 x 728"},           {72, 19, 0, 0, 279, 639, "279 x 639"},
      {72, 20, 0, 0, 297, 684, "297 x 684"},           {72, 27, 0, 0, 312, 624, "312 x 624"},
      {72, 28, 0, 0, 459, 649, "459 x 649"},           {72, 34, 0, 0, 498, 708, "498 x 708"},
      {72, 37, 0, 0, 279, 540, "279 x 540"},           {72, 256, 11906, 16838, 595, 841, "595 x 841"},
      {72, 4711, 11906, 16838, 595, 841, "595 x 841"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, because each Output writes to the same name, report.pdf.
    testing_support::WorkDir dir;
    Output out(dir, c.resolution, c.paper, c.width_twips, c.length_twips);
    EXPECT_EQ(out.hdc, 0);
    EXPECT_EQ(out.x, c.x) << "paper " << c.paper << " at " << c.resolution;
    EXPECT_EQ(out.y, c.y) << "paper " << c.paper << " at " << c.resolution;
    // The page is left empty; it is started so that the file holds one page whose size pdfinfo can
    // report.
    out.pdf.QvStartPg(out.hdc, 0);
    out.end();
    const std::string info = run_command({"pdfinfo", out.file}).output;
    // The pattern wants " pts" right after the size, so a fractional height such as 841.89 would
    // not match.
    EXPECT_TRUE(std::regex_search(info, std::regex(std::string("Page size: +") + c.points + " pts")))
        << "paper " << c.paper << "\n"
        << info;
  }
}

TEST(QVRptPDF, ThePageSizeAskedAfterOpeningIsNotCut) {
  testing_support::WorkDir dir;
  Output out(dir, 96, 9);
  // 595 * 96 / 72 = 793.333 and 842 * 96 / 72 = 1122.667: these calls keep the fraction that the
  // integers answered by QvPrInit lose.
  EXPECT_NEAR(out.pdf.QvGetPageSizeX(out.hdc), 793.333, 0.001);
  EXPECT_NEAR(out.pdf.QvGetPageSizeY(out.hdc), 1122.667, 0.001);
  Output a4(dir, 1440, 9);
  // At 1440 a point is exactly 20 units, so nothing is lost and the values can be compared as
  // equal.
  EXPECT_DOUBLE_EQ(a4.pdf.QvGetPageSizeX(a4.hdc), 11900);
  EXPECT_DOUBLE_EQ(a4.pdf.QvGetPageSizeY(a4.hdc), 16840);
}

TEST(QVRptPDF, ATextModeOutputTakesItsPageFromTheTwipsAndKeepsTheHandle) {
  QVRptPDF pdf;
  int hdc = 7, x = 72, y = 72;
  // The length, 16838, again comes before the width, 11906. At resolution 72 a unit is a point, so
  // 11906 / 20 = 595.3 is answered as 595. The handle stays 7, whereas QvPrInit sets it to 0.
  EXPECT_EQ(pdf.QvPrTextInit(hdc, 0, x, y, "", "", "", 0, 16838, 11906, 0, 0, 66), 1);
  EXPECT_EQ(hdc, 7);
  EXPECT_EQ(x, 595);
  EXPECT_EQ(y, 841);
}

TEST(QVRptPDF, AResolutionOfZeroIsRefused) {
  QVRptPDF pdf;
  // One zero is enough to be refused, although y is valid. The handle and x must come back as they
  // went in.
  int hdc = 5, x = 0, y = 1440;
  EXPECT_EQ(pdf.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(hdc, 5);
  EXPECT_EQ(x, 0);
}

TEST(QVRptPDF, CoordinatesBecomePointsFromTheBottomLeft) {
  testing_support::WorkDir dir;
  Output out(dir, 1440, 9);
  int l = 1440, t = 1440, r = 0, b = 0;
  // Each value is divided by 20 at this resolution, and the vertical ones are then taken from the
  // page height of 842, as PDF counts upwards: t becomes 842 - 72 = 770, and b, at the top edge,
  // becomes 842.
  out.pdf.translate_coords(l, t, r, b);
  EXPECT_EQ(l, 72);
  EXPECT_EQ(t, 770);
  EXPECT_EQ(b, 842);
}

TEST(QVRptPDF, RectanglesAndLinesAreTheOperatorsOfTheContentStream) {
  testing_support::WorkDir dir;
  Output out(dir, 1440, 9);
  out.pdf.QvStartPg(out.hdc, 0);
  // 720 units are 36 points, yet the operator has a height of 37: the lower edge is put one point
  // further down, 842 - 36 - 1 = 805, while the top stays at 842. The second rectangle follows the
  // same rule, 770 - 37 = 733.
  EXPECT_EQ(out.pdf.QvDwRectNB(out.hdc, 0, 0, 1440, 720, 1, 0, 0, 0), 1);
  EXPECT_EQ(out.pdf.QvDwRect(out.hdc, 1440, 1440, 2880, 2160, 2, 255, 0, 0, 1, 0, 0, 255), 1);
  EXPECT_EQ(out.pdf.QvDwLine(out.hdc, 0, 1440, 1440, 2880, 3, 0, 128, 0), 1);
  const std::string content = out.end();
  // In PDF, "re" adds a rectangle to the path, S strokes it and B fills and strokes it. These
  // searches in the raw file rely on the content stream being written uncompressed.
  EXPECT_NE(content.find("0 805 72 37 re\012S"), std::string::npos);
  EXPECT_NE(content.find("72 733 72 37 re\012B"), std::string::npos) << "filled and stroked";
  // Lower-case rg sets the fill colour and upper-case RG the stroke colour, each from 0 to 1, so
  // 255 is written as 1.
  EXPECT_NE(content.find("0 0 1 rg"), std::string::npos) << "the background";
  EXPECT_NE(content.find("1 0 0 RG"), std::string::npos) << "the outline";
  // The line runs from 842 - 72 = 770 down to 842 - 144 = 698, without the extra point that
  // rectangles get.
  EXPECT_TRUE(std::regex_search(content, std::regex("0 770 m\012"
                                                    "72 698 l\012S")));
}

TEST(QVRptPDF, TextsAreAlignedInTheirBoxAndExtractUnchanged) {
  testing_support::WorkDir dir;
  Output out(dir, 1440, 9);
  out.pdf.QvStartPg(out.hdc, 0);
  // One box from x = 1440 to 7200 (72 to 360 points) for each alignment.
  EXPECT_EQ(out.text("Izquierda", 1440, 1440, 7200, 1800, 0), 1);
  // Alignment 0 is left, 1 is centred and 2 is right.
  EXPECT_EQ(out.text("Centro", 1440, 2160, 7200, 2520, 1), 1);
  EXPECT_EQ(out.text("Derecha", 1440, 2880, 7200, 3240, 2), 1);
  EXPECT_EQ(out.text("Año € ñ", 1440, 3600, 7200, 3960, 0), 1);
  out.end();
  const std::vector<Word> words = words_of(out.file);
  // Three single words, and three more from the last text, which is split at its blanks. The count
  // must hold before the words are indexed below.
  ASSERT_EQ(words.size(), 6u);
  EXPECT_NEAR(words[0].x_min, 72, 1);
  // The middle of the box is (72 + 360) / 2 = 216 points.
  EXPECT_NEAR((words[1].x_min + words[1].x_max) / 2, 216, 1);
  EXPECT_NEAR(words[2].x_max, 360, 1);
  EXPECT_EQ(words[3].text, "Año");
  EXPECT_EQ(words[4].text, "€");
  EXPECT_EQ(words[5].text, "ñ");
  EXPECT_NE(run_command({"pdftotext", out.file, "-"}).output.find("Año € ñ"), std::string::npos);
}

TEST(QVRptPDF, BoldIsFillAndStrokeInTheTextsColourAndStaysExtractable) {
  testing_support::WorkDir dir;
  Output out(dir, 1440, 9);
  out.pdf.QvStartPg(out.hdc, 0);
  EXPECT_EQ(out.pdf.QvDwTextNB(out.hdc, "Total", 1440, 1440, 7200, 1800, "Arial", 12, 0, 1, 0, 0, 0, 1, 200, 0, 0), 1);
  const std::string content = out.end();
  // Text rendering mode 2 fills the glyphs and then strokes their outline. The outline takes the
  // stroke colour, so that must be set to the text's own: 200 / 255 = 0.7843.
  EXPECT_NE(content.find("2 Tr"), std::string::npos);
  EXPECT_TRUE(std::regex_search(content, std::regex("0\\.7843[0-9]* 0 0 RG"))) << "outline in the text's colour";
  EXPECT_NE(run_command({"pdftotext", out.file, "-"}).output.find("Total"), std::string::npos);
}

TEST(QVRptPDF, UnderlineAndStrikeoutAreLinesUnderAndThroughTheText) {
  testing_support::WorkDir dir;
  Output out(dir, 1440, 9);
  out.pdf.QvStartPg(out.hdc, 0);
  out.text("plain", 1440, 1440, 7200, 1800, 0);
  // Counts strokes, not lines: a match is a path's last "l" operator followed directly by S.
  // "plain" adds none, "under" one and "both" one, hence 2.
  const auto lines = [&](const std::string& content) {
    const std::regex stroked_line(" l\012S");
    return std::distance(std::sregex_iterator(content.begin(), content.end(), stroked_line), std::sregex_iterator());
  };
  out.text("under", 1440, 2160, 7200, 2520, 0, "Arial", 0, 1, 0);
  out.text("both", 1440, 2880, 7200, 3240, 0, "Arial", 0, 1, 1);
  const std::string content = out.end();
  EXPECT_EQ(lines(content), 2);  // one stroke holding two lines for "both"
  // Mode 4 fills the text and also adds it to the clipping path.
  EXPECT_NE(content.find("4 Tr"), std::string::npos);
}

TEST(QVRptPDF, WindowsFontsMapToTheBaseFontsAndAnUnknownFontDrawsNoText) {
  testing_support::WorkDir dir;
  Output out(dir, 1440, 9);
  out.pdf.QvStartPg(out.hdc, 0);
  EXPECT_EQ(out.text("sans", 1440, 1440, 7200, 1800, 0, "Arial"), 1);
  EXPECT_EQ(out.text("serif", 1440, 2160, 7200, 2520, 0, "Times New Roman"), 1);
  // Written in lower case, to show that the font's name is matched without regard to case.
  EXPECT_EQ(out.text("mono", 1440, 2880, 7200, 3240, 0, "courier new"), 1);
  EXPECT_EQ(out.text("dialog", 1440, 3600, 7200, 3960, 0, "MS Sans Serif"), 1);
  EXPECT_EQ(out.pdf.QvDwText(out.hdc, "lost", 1440, 4320, 7200, 4680, "No Such Font Family", 12, 0, 0, 0, 0, 0, 1, 0, 0,
                             0, 1, 255, 255, 0),
            0);
  out.end();
  const std::string fonts = run_command({"pdffonts", out.file}).output;
  for (const char* base : {"Helvetica", "Times-Roman", "Courier"})
    EXPECT_NE(fonts.find(base), std::string::npos) << base;
  // The answer 0 alone would not prove that nothing was drawn, so the page's text is searched too.
  EXPECT_EQ(run_command({"pdftotext", out.file, "-"}).output.find("lost"), std::string::npos);
}

TEST(QVRptPDF, ImageTypesComeFromTheExtensionAfterTheLastDot) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {{"logo.png", "png"}, {"LOGO.PNG", "png"},   {"./logo.png", "png"}, {"../img/x.png", "png"},
               {"a.jpeg", "jpeg"},  {"a.JPG", "jpeg"},     {"a.jpe", "jpeg"},     {"a.tif", "tiff"},
               {"a.tiff", "tiff"},  {"a.gif", "gif"},      {"a.bmp", ""},         {"a.p", ""},
               {"png", "png"},      {"dir.v2/picture", ""}};
  // A name without a dot is taken whole as the extension, so "png" is a png. In "dir.v2/picture"
  // the last dot stands in the folder, which leaves "v2/picture", no known type.
  for (const Case& c : cases) EXPECT_EQ(QVRptPDF::PDFLibTypefromExt(c.name), c.type) << c.name;
}

TEST(QVRptPDF, PngJpegTiffAndGifAreDrawnAndBmpIsNot) {
  testing_support::WorkDir dir;
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  for (const char* name : {"a.png", "a.jpg", "a.tif", "a.bmp"})
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / name).string()))) << name;
  // A GIF of 2 by 1 pixels (Qt reads GIF but does not write it).
  const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00,
                               0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00,
                               0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x0a, 0x00, 0x3b};
  // The length is passed because the array holds zero bytes, at which a plain C string would end.
  dir.write("a.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
  Output out(dir, 1440, 9);
  out.pdf.QvStartPg(out.hdc, 0);
  int top = 1440;
  for (const char* name : {"a.png", "a.jpg", "a.tif", "a.gif", "a.bmp", "missing.png", ""}) {
    // The answer is 1 even when nothing is drawn, so the count of images below is what tells them
    // apart. The empty name is passed as it is, since dir / "" would name the folder itself.
    EXPECT_EQ(out.pdf.QvDwBMap(out.hdc, name[0] ? (dir / name).string() : "", 1440, top, 4320, top + 720), 1) << name;
    top += 1440;
  }
  out.end();
  const std::string list = run_command({"pdfimages", "-list", out.file}).output;
  int images = 0;
  std::istringstream in(list);
  std::string line;
  // pdfimages gives the type of each entry in a column of its own, so the heading is not counted,
  // and neither is a soft mask, listed as smask.
  while (std::getline(in, line))
    if (line.find(" image ") != std::string::npos) ++images;
  EXPECT_EQ(images, 4) << list;
}

TEST(QVRptPDF, AFileThatCannotBeWrittenAnswersZero) {
  testing_support::WorkDir dir;
  QVRptPDF pdf;
  int hdc = 0, x = 1440, y = 1440;
  pdf.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0);
  EXPECT_EQ(pdf.QvSetDocName(hdc, (dir / "no" / "such" / "folder.pdf").string()), 0);
  // The refused name was not kept, so there is nothing to write to.
  EXPECT_EQ(pdf.QvEndDoc(hdc, 0), 0) << "no file named";

  QVRptPDF gone;
  gone.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0);
  std::filesystem::create_directory(dir / "out");
  // ASSERT, because the final check would also see 0 if the name had been refused here.
  ASSERT_EQ(gone.QvSetDocName(hdc, (dir / "out" / "r.pdf").string()), 1);
  gone.QvStartPg(hdc, 0);
  // The folder goes after the name was accepted, so the failure can only appear when the document
  // is ended.
  std::filesystem::remove_all(dir / "out");
  EXPECT_EQ(gone.QvEndDoc(hdc, 0), 0);
}

TEST(QVRptPDF, TheViewerOperationsAnswerTheirFixedValues) {
  QVRptPDF pdf;
  // No output has been opened on this driver: these answers do not depend on QvPrInit.
  EXPECT_EQ(pdf.QvIsAlive(), 0);
  EXPECT_EQ(pdf.QvIsAliveDoc(0), 0);
  for (int result : {pdf.QvRptMng(), pdf.QvRptWndMaximize(), pdf.QvRptWndNormal(), pdf.QvRptWndOnTop(),
                     pdf.QvPrnCmd(0, "x"), pdf.QvSetDocFormat(0, 3), pdf.QvRVSetLanguage("spa"), pdf.QvPrnCfg("")})
    EXPECT_EQ(result, 1);
}

}  // namespace
