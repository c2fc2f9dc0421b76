/*
 * Writes the report as a PDF through qv_pdoc. Initialising derives a scale for each axis and the
 * page size in points; page starts and drawing depend on them, so it has to come first. Report
 * coordinates grow downwards from the top and PDF coordinates upwards from the bottom, and
 * translate_coords converts between them. Each drawing operation encloses its changes of colour,
 * line width and text mode in save and restore, so none leaks into the next. There is one
 * document, so the handle is not used to choose one.
 */
#include "runtime/qvform/reports/qvrptpdf.h"

#include <QImage>
#include <filesystem>
#include <vector>

#include "platform/report/pages.h"
#include "platform/values/text.h"

namespace {

// Cuts the fraction off instead of rounding: 49.9 becomes 49.
int whole(double value) { return static_cast<int>(value); }

}  // namespace

void QVRptPDF::getPaperSize(int code, double& width, double& height, int pagewidth, int pagelength) const {
  const QSizeF points = report::paper_points(code, pagewidth, pagelength);
  width = points.width();
  height = points.height();
}

// The page arguments work both ways: they come in as the resolution and go out as the page size in
// report units. If qv_scale_pdflib were 72 and qvxpage 144, the scale would be 0.5 and a page 600
// points wide would come back as 1200. A zero or negative resolution answers 0 before anything is
// changed, which also avoids dividing by zero.
int QVRptPDF::open(int& qvxpage, int& qvypage, int pagesize, int pagelength, int qvpagewidth) {
  if (qvxpage <= 0 || qvypage <= 0) return 0;
  pt_scalex = static_cast<double>(qv_scale_pdflib) / qvxpage;
  pt_scaley = static_cast<double>(qv_scale_pdflib) / qvypage;
  double width = 0, height = 0;
  getPaperSize(pagesize, width, height, qvpagewidth, pagelength);
  pt_pageheight = height;
  pt_pagewidth = width;
  qvypage = whole(height / pt_scaley);
  qvxpage = whole(width / pt_scalex);
  return 1;
}

int QVRptPDF::QvPrInit(int& hdc, int, int& qvxpage, int& qvypage, int, const std::string&, const std::string&,
                       const std::string&, int, int, int pagesize, int pagelength, int qvpagewidth, int, int, int, int,
                       int, int) {
  if (!open(qvxpage, qvypage, pagesize, pagelength, qvpagewidth)) return 0;
  hdc = 0;
  return 1;
}

// There is no paper code among these arguments, so the user-defined one is passed along with the
// caller's length and width. The handle is left as it was, whereas QvPrInit sets it to 0.
int QVRptPDF::QvPrTextInit(int&, int, int& qvxpage, int& qvypage, const std::string&, const std::string&,
                           const std::string&, int, int pagelength, int qvpagewidth, int, int, int) {
  return open(qvxpage, qvypage, qv_dmpaper_user, pagelength, qvpagewidth);
}

int QVRptPDF::QvPrnCfg(const std::string&) { return true; }

int QVRptPDF::QvStartPg(int, int) {
  qv_pdoc->begin_page(pt_pagewidth, pt_pageheight);
  return 1;
}

int QVRptPDF::QvEndPg(int, int) {
  qv_pdoc->end_page();
  return 1;
}

// The success of closing the document is reported here; QvEndPrn has nothing left to do.
int QVRptPDF::QvEndDoc(int, int) { return qv_pdoc->close() ? 1 : 0; }
int QVRptPDF::QvEndPrn(int, int) { return 1; }

// Changes its arguments in place, so it may run only once per set of coordinates. On a page 842
// points high with scale 0.5, top 100 becomes 792 and bottom 140 becomes 772: afterwards top is
// the larger number, and a height is top minus bottom.
void QVRptPDF::translate_coords(int& left, int& top, int& right, int& bottom) const {
  left = whole(left * pt_scalex);
  right = whole(right * pt_scalex);
  top = whole(pt_pageheight - top * pt_scaley);
  bottom = whole(pt_pageheight - bottom * pt_scaley);
}

int QVRptPDF::QvDwLine(int, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) {
  translate_coords(nleft, ntop, nright, nbottom);
  qv_pdoc->save();
  // Colour parts arrive as 0 to 255 and the document takes 0 to 1. The pen width below is passed
  // on unscaled.
  qv_pdoc->setcolor(pdf::Paint::stroke, r / 255.0, g / 255.0, b / 255.0);
  qv_pdoc->setlinewidth(npen);
  qv_pdoc->moveto(nleft, ntop);
  qv_pdoc->lineto(nright, nbottom);
  qv_pdoc->stroke();
  qv_pdoc->restore();
  return 1;
}

int QVRptPDF::QvDwRectNB(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) {
  return QvDwRect(hdc, nleft, ntop, nright, nbottom, npen, r, g, b, 0, 0, 0, 0);
}

int QVRptPDF::QvDwRect(int, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b, int nbackmode,
                       int br, int bg, int bb) {
  // Widened before scaling, so the extra is one report unit and not one point: from 10 to 19 at
  // scale 0.5 gives 5 to 10.
  ++nright;  // the right and bottom edges belong to the rectangle
  ++nbottom;
  translate_coords(nleft, ntop, nright, nbottom);
  const int height = ntop - nbottom;
  qv_pdoc->save();
  qv_pdoc->setcolor(pdf::Paint::stroke, r / 255.0, g / 255.0, b / 255.0);
  if (nbackmode > 0) qv_pdoc->setcolor(pdf::Paint::fill, br / 255.0, bg / 255.0, bb / 255.0);
  qv_pdoc->setlinewidth(npen);
  // The rectangle is given by its lower left corner, which after the flip is nleft and nbottom.
  qv_pdoc->rect(nleft, nbottom, nright - nleft, height);
  if (nbackmode > 0)
    qv_pdoc->fill_stroke();
  else
    qv_pdoc->stroke();
  qv_pdoc->restore();
  return 1;
}

int QVRptPDF::QvDwTextNB(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                         int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                         int nfg, int nfb) {
  return QvDwText(hdc, pstext, nl, nt, nr, nb, sfname, nfsize, nalign, nfbold, nfitalic, nfunder, nfstrike, npen, nfr,
                  nfg, nfb, 0, 0, 0, 0);
}

// In PDF's numbering mode 2 fills and outlines the letters, which thickens them, and mode 4 fills
// them and adds them to the clipping path. The caller therefore needs save and restore around the
// text, or later drawing would be clipped to it.
void QVRptPDF::SetAttris_PDF(int bold, int underline, int strikeout) {
  qv_pdoc->set_textrendering(bold == 1 ? 2 : 4);
  qv_pdoc->set_underline(underline == 1);
  qv_pdoc->set_strikeout(strikeout == 1);
}

int QVRptPDF::QvDwText(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                       int nfsize, int nalign, int nfbold, int, int nfunder, int nfstrike, int, int nfr, int nfg,
                       int nfb, int nbm, int nbr, int nbg, int nbb) {
  // Drawn before the coordinates are translated, because QvDwRect translates its own copies.
  // Border and filling share the background colour.
  if (nbm == 1) QvDwRect(hdc, nl, nt, nr, nb, 1, nbr, nbg, nbb, 1, nbr, nbg, nbb);
  qv_pdoc->save();
  const int font = qv_pdoc->findfont(sfname);
  if (font < 0) {
    // The early return has to restore too, to keep save and restore paired; a background already
    // drawn stays on the page.
    qv_pdoc->restore();
    return 0;
  }
  SetAttris_PDF(nfbold, nfunder, nfstrike);
  const double size = nfsize;
  qv_pdoc->setfont(font, size);
  qv_pdoc->setcolor(pdf::Paint::fill, nfr / 255.0, nfg / 255.0, nfb / 255.0);
  if (nfbold == 1) {  // the outline of bold text in the text's own colour, not black
    qv_pdoc->setcolor(pdf::Paint::stroke, nfr / 255.0, nfg / 255.0, nfb / 255.0);
    qv_pdoc->setlinewidth(size / 30);
  }
  const bool boxed = nalign == 1 || nalign == 2;
  const double width = boxed ? qv_pdoc->stringwidth(pstext, font, size) : 0;
  const pdf::Align mode = nalign == 1 ? pdf::Align::center : nalign == 2 ? pdf::Align::right : pdf::Align::left;
  const pdf::FontMetrics metrics = qv_pdoc->metrics(font);
  const double ascender = metrics.ascender * size;
  translate_coords(nl, nt, nr, nb);
  if (boxed) {
    // A box as wide as the text, its left edge where the alignment puts the text, and its
    // baseline where a left-aligned text of the same box has it.
    const double left = nalign == 2 ? nr - width : nl + (nr - nl - width) / 2;
    // With nt 700, size 10, ascender 8 and height 20, the box starts at 678 and its top is 698.
    // One ascender below that is 690, the same baseline nt - size that show_xy uses.
    const double height = nt - nb;
    qv_pdoc->show_boxed(pstext, left, nt - size + ascender - height, width, height, mode);
  } else {
    qv_pdoc->show_xy(pstext, nl, nt - size);
  }
  qv_pdoc->restore();
  return 1;
}

// The extension is compared in upper case, so "a.Jpg" gives jpeg. A name without a dot is taken as
// the extension itself, and an unknown one gives empty text.
std::string QVRptPDF::PDFLibTypefromExt(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::string ext = values::upper(dot == std::string::npos ? name : name.substr(dot + 1));
  if (ext.size() < 2) return "";
  if (ext == "JPG" || ext == "JPEG" || ext == "JPE") return "jpeg";
  if (ext == "TIF" || ext == "TIFF") return "tiff";
  if (ext == "GIF") return "gif";
  if (ext == "PNG") return "png";
  return "";
}

int QVRptPDF::QvDwBMap(int, const std::string& psname, int nleft, int ntop, int nright, int nbottom) {
  std::error_code error;
  // A missing picture counts as success and leaves its place empty, so the report goes on. The
  // error_code form keeps a failed file check from throwing.
  if (psname.empty() || !std::filesystem::is_regular_file(psname, error)) return true;
  translate_coords(nleft, ntop, nright, nbottom);
  const std::string type = PDFLibTypefromExt(psname);
  int image = -1;
  if (type == "png") {
    image = qv_pdoc->open_image_file(pdf::ImageType::png, psname);
  } else if (type == "jpeg") {
    image = qv_pdoc->open_image_file(pdf::ImageType::jpeg, psname);
  } else if (type == "tiff" || type == "gif") {  // the PDF takes their pixels
    QImage picture(QString::fromStdString(psname));
    if (!picture.isNull()) {
      picture = picture.convertToFormat(QImage::Format_RGB888);
      std::vector<unsigned char> pixels;
      pixels.reserve(static_cast<std::size_t>(picture.width()) * picture.height() * 3);
      // Copied row by row because QImage pads each line to a multiple of four bytes: a picture 5
      // pixels wide has 15 bytes of colour in a line of 16, and the padding would shift the rows
      // that follow.
      for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        pixels.insert(pixels.end(), line, line + picture.width() * 3);
      }
      image = qv_pdoc->open_image_rgb(pixels.data(), picture.width(), picture.height());
    }
  }
  // An unknown type or a picture that could not be opened leaves image negative; it is skipped and
  // still answers 1.
  if (image < 0) return 1;
  qv_pdoc->save();
  qv_pdoc->fit_image(image, nleft, nbottom, nright - nleft, ntop - nbottom);
  qv_pdoc->close_image(image);
  qv_pdoc->restore();
  return 1;
}

// Turns points back into report units, the reverse of translate_coords' scaling, but without
// cutting the fraction as open does. A scale of zero gives 0 instead of a division by zero.
double QVRptPDF::QvGetPageSizeX(int) { return pt_scalex > 0 ? pt_pagewidth / pt_scalex : 0; }
double QVRptPDF::QvGetPageSizeY(int) { return pt_scaley > 0 ? pt_pageheight / pt_scaley : 0; }

// Opens the output file under the given name, so a failure to create it shows up here as 0.
int QVRptPDF::QvSetDocName(int, const std::string& psdocname) { return qv_pdoc->open_file(psdocname) ? 1 : 0; }
