// The report output interface: the operations through which a generated report draws its
// pages, whichever driver it holds (the report library's, QVRptDLL, or the PDF file's,
// QVRptPDF).
//
// Conventions: hdc is the handle that the opening operation (QvPrInit or QvPrTextInit)
// returned. On entry to an opening operation qvxpage and qvypage hold the report's
// resolution in report units per inch; on return, the page's width and height in report
// units. Coordinates are report units from the page's top left corner, y downwards; colours
// are red, green and blue, 0 to 255; pens and font sizes are points. nalign: 0 left,
// 1 centre, 2 right. Style flags and background modes: 1 on, 0 off. pagesize: the paper
// codes of QVRptPDF (1 Letter, 9 A4, ..., 256 user-defined, with pagelength and
// qvpagewidth in twips). Results: 1 done, 0 failed, unless an operation says otherwise.
//
// Order on one output: the opening operation; QvSetDocName (and QvSetDocFormat); for every
// page QvStartPg, the drawing operations, QvEndPg; then QvEndDoc and QvEndPrn. The page
// size may be asked at any time after the opening. The operations without hdc address the
// report viewer as a whole.
#pragma once

#include <string>

class ReportOutput {
 public:
  virtual ~ReportOutput() = default;

  virtual int QvPrInit(int& hdc, int soutput, int& qvxpage, int& qvypage, int inifile, const std::string& qvd,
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
  virtual int QvPrTextInit(int& hdc, int soutput, int& qvxpage, int& qvypage, const std::string& inifile,
                           const std::string& sform, const std::string& sprinter, int nmode, int pagelength,
                           int qvpagewidth, int ngridx, int ngridy, int npagelines) = 0;
  virtual int QvPrnCmd(int hdc, const std::string& schars) = 0;
  // The page's width and height in report units (the PDF driver does not cut them to whole
  // numbers).
  virtual double QvGetPageSizeX(int hdc) = 0;
  virtual double QvGetPageSizeY(int hdc) = 0;
  virtual int QvSetDocName(int hdc, const std::string& psdocname) = 0;
  virtual int QvSetDocFormat(int hdc, int nfmt) = 0;
  virtual int QvRVSetLanguage(const std::string& slang) = 0;
};
