// The print-and-preview report library: outputs opened by handle, pages recorded as lists
// of drawing operations, and at the end of each document a replay of those pages to the
// printer, to a preview window, or to a file. Its 25 operations carry the names and
// arguments through which reports have always called it; the report-library driver
// (QVRptDLL) forwards to whichever library is installed.
//
// Arguments that only the library reads:
//   soutput       0 the printer, 1 the preview window, 2 a file (QvSetDocName names it)
//   sprinter      the printer's name; empty: the system's default printer
//   orientation   1 portrait, 2 landscape
//   pagesize      paper code (1 Letter, 5 Legal, 7 Executive, 9 A4, 11 A5, 13 B5, 19, 20, 27,
//                 28, 34, 37 envelopes; 256 or any other: qvpagewidth x pagelength twips)
//   copies        number of printed copies (at least 1)
//   duplex        1 one-sided, 2 two-sided on the long edge, 3 on the short edge
//   qvcolor       1 monochrome, 2 colour
//   nfmt          file format: 0 PDF, 1 PNG pages (name.png, name-2.png, ...)
//   slang         the preview's language: "spa", "por", "ita", any other English
//   schars        in a text-mode output (QvPrTextInit), characters sent to the printer as
//                 they stand when the document ends (through lp, never a shell)
//   inifile, qvd, sform, nmode, nscale, defsrc, quality, qvflag, qvs, ngridx, ngridy,
//   npagelines    accepted and not read
// Coordinates, colours, pens, font sizes, alignments and styles are those of the report
// output interface (runtime/qvform/reports/report_output.h). Results: 1 done, 0 failed.
#pragma once

#include <string>

namespace report {

class Library {
 public:
  virtual ~Library() = default;
  virtual int QvPrInit(int* hdc, int soutput, int* qvxpage, int* qvypage, int inifile, const std::string& qvd,
                       const std::string& sform, const std::string& sprinter, int nmode, int orientation, int pagesize,
                       int pagelength, int qvpagewidth, int nscale, int copies, int defsrc, int quality, int qvcolor,
                       int duplex) = 0;
  virtual int QvPrnCfg(const std::string& qvs) = 0;
  virtual int QvStartPg(int hdc, int qvflag) = 0;
  virtual int QvEndPg(int hdc, int qvflag) = 0;
  virtual int QvEndDoc(int hdc, int qvflag) = 0;
  virtual int QvEndPrn(int hdc, int qvflag) = 0;
  virtual int QvDwLine(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
                       int nfrontcolb) = 0;
  virtual int QvDwRectNB(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr,
                         int nfrontcolg, int nfrontcolb) = 0;
  virtual int QvDwRect(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
                       int nfrontcolb, int nbackmode, int nbackcolr, int nbackcolg, int nbackcolb) = 0;
  virtual int QvDwTextNB(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                         int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                         int nfg, int nfb) = 0;
  virtual int QvDwText(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                       int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                       int nfg, int nfb, int nbm, int nbr, int nbg, int nbb) = 0;
  virtual int QvDwBMap(int hdc, const std::string& psname, int nleft, int ntop, int nright, int nbottom) = 0;
  virtual int QvRptMng() = 0;
  virtual int QvRptWndMaximize() = 0;
  virtual int QvRptWndNormal() = 0;
  virtual int QvRptWndOnTop() = 0;
  virtual int QvIsAlive() = 0;
  virtual int QvIsAliveDoc(int hdc) = 0;
  virtual int QvPrTextInit(int* hdc, int soutput, int* qvxpage, int* qvypage, const std::string& inifile,
                           const std::string& sform, const std::string& sprinter, int nmode, int pagelength,
                           int qvpagewidth, int ngridx, int ngridy, int npagelines) = 0;
  virtual int QvPrnCmd(int hdc, const std::string& schars) = 0;
  virtual int QvGetPageSizeX(int hdc) = 0;
  virtual int QvGetPageSizeY(int hdc) = 0;
  virtual int QvSetDocName(int hdc, const std::string& psdocname) = 0;
  virtual int QvSetDocFormat(int hdc, int nfmt) = 0;
  virtual int QvRVSetLanguage(const std::string& slang) = 0;
};

// The library in use: the one set_library() installed, otherwise the Qt one (printer,
// preview window and files).
Library& library();
// Installs a library (not owned); nullptr puts the Qt one back.
void set_library(Library* replacement);

}  // namespace report
