/*
 * Records report calls as drawing operations and delivers them when the document ends. An init
 * call creates an output and hands back its handle; QvStartPg and the drawing calls fill pages
 * under that handle, and QvEndDoc sends the recording to the printer, the preview window or a
 * file. Nothing is painted before QvEndDoc, so the name and format must be set by then. QvEndPrn
 * finally drops the output. Failure is reported as 0, whether from an unknown handle, a closed
 * page or a failed delivery.
 */
#include "platform/report/qt_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <fstream>

namespace report {
namespace {

// Tries the path by really opening it. O_TRUNC is left out so an existing file keeps its content;
// a missing file is created and stays behind empty.
bool writable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// name.png, name-2.png, ...: the file of each page.
std::string png_page(const std::string& name, std::size_t index) {
  if (index == 0) return name;
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder: for index 1, "a.b/page" becomes "a.b/page-2",
  // while "a.b/page.png" becomes "a.b/page-2.png".
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = has_ext ? name.substr(0, dot) : name;
  return stem + "-" + std::to_string(index + 1) + (has_ext ? name.substr(dot) : "");
}

}  // namespace

// The pointer aims into the map and stays valid while other outputs come and go, until QvEndPrn
// erases this one.
QtLibrary::Output* QtLibrary::find(int hdc) {
  auto it = outputs_.find(hdc);
  return it == outputs_.end() ? nullptr : &it->second;
}

// Null between pages as well as for an unknown handle, which is how the drawing calls come to
// answer 0. Use the pointer at once: the next QvStartPg may move the pages.
Page* QtLibrary::page(int hdc) {
  Output* out = find(hdc);
  return out && out->page_open ? &out->pages.back() : nullptr;
}

int QtLibrary::open(int* hdc, int destination, int* qvxpage, int* qvypage, const std::string& printer, int orientation,
                    int pagesize, int pagelength, int qvpagewidth) {
  // Both page arguments work in two directions: they bring the resolution in units per inch and
  // take back the page size in those units. With 300 coming in and a sheet 612 points wide, 612 /
  // 72 * 300 gives back 2550.
  if (!hdc || !qvxpage || !qvypage || *qvxpage <= 0 || *qvypage <= 0) return 0;
  Output out;
  out.destination = destination;
  out.printer = printer;
  out.layout.resolution_x = *qvxpage;
  out.layout.resolution_y = *qvypage;
  out.layout.points = paper_points(pagesize, qvpagewidth, pagelength);
  // Orientation 2 swaps the sides only of an upright sheet, so one that is already wider than high
  // is not turned back.
  if (orientation == 2 && out.layout.points.width() < out.layout.points.height()) out.layout.points.transpose();
  *qvxpage = static_cast<int>(out.layout.points.width() / 72 * out.layout.resolution_x);
  *qvypage = static_cast<int>(out.layout.points.height() / 72 * out.layout.resolution_y);
  *hdc = next_handle_++;
  // Handles count up and are not reused, so one kept after QvEndPrn finds nothing rather than
  // another document.
  outputs_[*hdc] = std::move(out);
  return 1;
}

int QtLibrary::QvPrInit(int* hdc, int soutput, int* qvxpage, int* qvypage, int, const std::string&, const std::string&,
                        const std::string& sprinter, int, int orientation, int pagesize, int pagelength,
                        int qvpagewidth, int, int copies, int, int, int qvcolor, int duplex) {
  if (!open(hdc, soutput, qvxpage, qvypage, sprinter, orientation, pagesize, pagelength, qvpagewidth)) return 0;
  Output& out = outputs_[*hdc];
  // Zero or a negative number of copies still prints one.
  out.copies = std::max(1, copies);
  out.duplex = duplex;
  // Only the value 1 asks for greyscale; any other counts as colour.
  out.colour = qvcolor != 1;
  return 1;
}

int QtLibrary::QvPrTextInit(int* hdc, int soutput, int* qvxpage, int* qvypage, const std::string&, const std::string&,
                            const std::string& sprinter, int, int pagelength, int qvpagewidth, int, int, int) {
  // Orientation is fixed at 1, so the sides are not swapped here.
  if (!open(hdc, soutput, qvxpage, qvypage, sprinter, 1, 256, pagelength, qvpagewidth)) return 0;
  outputs_[*hdc].text_mode = true;
  return 1;
}

int QtLibrary::QvStartPg(int hdc, int) {
  Output* out = find(hdc);
  if (!out) return 0;
  // A page still open needs no QvEndPg first: drawing goes to the last page from here on.
  out->pages.emplace_back();
  out->page_open = true;
  return 1;
}

int QtLibrary::QvEndPg(int hdc, int) {
  Output* out = find(hdc);
  if (!out || !out->page_open) return 0;
  out->page_open = false;
  return 1;
}

int QtLibrary::QvDwLine(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) {
  Page* p = page(hdc);
  if (!p) return 0;
  p->push_back(LineOp{nleft, ntop, nright, nbottom, npen, {r, g, b}});
  return 1;
}

int QtLibrary::QvDwRectNB(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) {
  return QvDwRect(hdc, nleft, ntop, nright, nbottom, npen, r, g, b, 0, 0, 0, 0);
}

int QtLibrary::QvDwRect(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b,
                        int nbackmode, int br, int bg, int bb) {
  Page* p = page(hdc);
  if (!p) return 0;
  p->push_back(RectOp{nleft, ntop, nright, nbottom, npen, {r, g, b}, nbackmode, {br, bg, bb}});
  return 1;
}

int QtLibrary::QvDwTextNB(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                          int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen,
                          int nfr, int nfg, int nfb) {
  return QvDwText(hdc, pstext, nl, nt, nr, nb, sfname, nfsize, nalign, nfbold, nfitalic, nfunder, nfstrike, npen, nfr,
                  nfg, nfb, 0, 0, 0, 0);
}

// A font style is on only when its flag is exactly 1. The pen argument has no name because it is
// not recorded.
int QtLibrary::QvDwText(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                        int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int, int nfr,
                        int nfg, int nfb, int nbm, int nbr, int nbg, int nbb) {
  Page* p = page(hdc);
  if (!p) return 0;
  p->push_back(TextOp{pstext,
                      nl,
                      nt,
                      nr,
                      nb,
                      sfname,
                      nfsize,
                      nalign,
                      nfbold == 1,
                      nfitalic == 1,
                      nfunder == 1,
                      nfstrike == 1,
                      {nfr, nfg, nfb},
                      nbm,
                      {nbr, nbg, nbb}});
  return 1;
}

int QtLibrary::QvDwBMap(int hdc, const std::string& psname, int nleft, int ntop, int nright, int nbottom) {
  Page* p = page(hdc);
  if (!p) return 0;
  // An empty picture name records nothing but still succeeds, as long as a page is open.
  if (!psname.empty()) p->push_back(ImageOp{psname, nleft, ntop, nright, nbottom});
  return 1;
}

bool QtLibrary::print(const Output& out) {
  if (out.text_mode) {
    // Raw characters to the printer: lp with its arguments, never a shell.
    QStringList args{"-o", "raw"};
    // Without a printer name lp chooses its default destination.
    if (!out.printer.empty()) args << "-d" << QString::fromStdString(out.printer);
    QProcess lp;
    lp.start("lp", args);
    if (!lp.waitForStarted(5000)) return false;
    lp.write(out.raw.data(), static_cast<qint64>(out.raw.size()));
    // Tells lp that its input is complete; otherwise it would go on waiting for more and the wait
    // below would run out.
    lp.closeWriteChannel();
    // Blocks for up to 30 seconds. Success needs a normal end with status 0.
    return lp.waitForFinished(30000) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
  }
  QPrinter printer(QPrinter::HighResolution);
  if (!out.printer.empty()) printer.setPrinterName(QString::fromStdString(out.printer));
  // Qt can fall back to PDF output when the system has no printers, so the printer list is checked
  // besides isValid.
  if (!printer.isValid() || QPrinterInfo::availablePrinters().isEmpty()) return false;
  printer.setDocName(QString::fromStdString(out.name));
  printer.setCopyCount(out.copies);
  // 2 binds on the long side and 3 on the short side; any other value, such as the default 1,
  // prints one side.
  printer.setDuplex(out.duplex == 2   ? QPrinter::DuplexLongSide
                    : out.duplex == 3 ? QPrinter::DuplexShortSide
                                      : QPrinter::DuplexNone);
  printer.setColorMode(out.colour ? QPrinter::Color : QPrinter::GrayScale);
  // The size was already turned for landscape in open, so no orientation is set here. ExactMatch
  // keeps Qt from taking a similar standard size instead.
  printer.setPageSize(QPageSize(out.layout.points, QPageSize::Point, QString(), QPageSize::ExactMatch));
  // Puts the origin at the corner of the paper instead of the printable area, so the margins do
  // not shift the drawing.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (std::size_t i = 0; i < out.pages.size(); ++i) {
    // The painter's begin already opened the first sheet, so a new one is asked for only from the
    // second page on.
    if (i > 0 && !printer.newPage()) return false;
    paint_page(painter, out.pages[i], out.layout, printer.resolution(), printer.resolution());
  }
  return painter.end();
}

bool QtLibrary::write_file(const Output& out) {
  if (out.name.empty()) return false;
  if (out.text_mode) {
    std::ofstream file(out.name, std::ios::binary | std::ios::trunc);
    file << out.raw;
    // Flushing first brings a late write error into the answer; a file that failed to open also
    // ends up false here.
    return static_cast<bool>(file.flush());
  }
  if (out.format == 0) return write_pdf(out.pages, out.layout, out.name, out.name);
  constexpr double kDpi = 150;
  for (std::size_t i = 0; i < out.pages.size(); ++i) {
    // Pixels at 150 per inch: a sheet of 612 by 792 points becomes 1275 by 1650.
    const QSizeF size = out.layout.points / 72 * kDpi;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Stores the density in the image so it keeps its paper size: 150 / 0.0254 is cut to 5905 dots
    // per metre.
    image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      paint_page(painter, out.pages[i], out.layout, kDpi, kDpi);
    }
    // The first failure stops the loop, and the files of earlier pages remain.
    if (!image.save(QString::fromStdString(png_page(out.name, i)), "PNG")) return false;
  }
  return true;
}

// Delivers the document but keeps the output, whose handle stays valid until QvEndPrn. A page left
// open is closed and included.
int QtLibrary::QvEndDoc(int hdc, int) {
  Output* out = find(hdc);
  if (!out) return 0;
  out->page_open = false;
  switch (out->destination) {
    case 0: return print(*out) ? 1 : 0;
    case 1:
      // One preview is tracked at a time, so the earlier window is closed before its pointer is
      // replaced. The new window takes the pages by value and does not need the output afterwards.
      if (preview_) preview_->close();
      preview_ = new PreviewWindow(out->pages, out->layout, out->name, language_);
      preview_->show();
      return 1;
    case 2: return write_file(*out) ? 1 : 0;
    // The init calls store the destination unchecked, so an unknown one first fails here.
    default: return 0;
  }
}

// A second call for the same handle erases nothing and answers 0.
int QtLibrary::QvEndPrn(int hdc, int) { return outputs_.erase(hdc) ? 1 : 0; }

int QtLibrary::QvRptWndMaximize() {
  if (!preview_) return 0;
  preview_->showMaximized();
  return 1;
}

int QtLibrary::QvRptWndNormal() {
  if (!preview_) return 0;
  preview_->showNormal();
  return 1;
}

int QtLibrary::QvRptWndOnTop() {
  if (!preview_) return 0;
  preview_->raise();
  preview_->activateWindow();
  return 1;
}

// Characters collect in order, independent of pages, and reach lp or the file only at QvEndDoc.
// Outputs made by QvPrInit refuse them.
int QtLibrary::QvPrnCmd(int hdc, const std::string& schars) {
  Output* out = find(hdc);
  if (!out || !out->text_mode) return 0;
  out->raw += schars;
  return 1;
}

// Gives the same figure that the init call handed back, after any turn to landscape.
int QtLibrary::QvGetPageSizeX(int hdc) {
  const Output* out = find(hdc);
  return out ? static_cast<int>(out->layout.points.width() / 72 * out->layout.resolution_x) : 0;
}

int QtLibrary::QvGetPageSizeY(int hdc) {
  const Output* out = find(hdc);
  return out ? static_cast<int>(out->layout.points.height() / 72 * out->layout.resolution_y) : 0;
}

int QtLibrary::QvSetDocName(int hdc, const std::string& psdocname) {
  Output* out = find(hdc);
  if (!out) return 0;
  // For a file output the name is its path, so an unusable one is refused now and the previous
  // name stays. For the printer it names the job, and for the preview it is the title.
  if (out->destination == 2 && !writable(psdocname)) return 0;
  out->name = psdocname;
  return 1;
}

int QtLibrary::QvSetDocFormat(int hdc, int nfmt) {
  Output* out = find(hdc);
  if (!out || (nfmt != 0 && nfmt != 1)) return 0;
  // 0 writes one PDF and 1 a PNG per page; only file outputs that are not in text mode look at it.
  out->format = nfmt;
  return 1;
}

// Takes effect at the next preview, since a window receives its language when it is made.
int QtLibrary::QvRVSetLanguage(const std::string& slang) {
  language_ = slang;
  return 1;
}

}  // namespace report
