// The 25 operations through which reports draw their pages, in the order reports have
// always known them, declared once for every interface that carries them: the report
// library (library.h) and the runtime's report output interface. The two differ only in how
// the opening operations hand back the handle and the page size (Out: a pointer for the
// library, as its exports take them; a reference for the runtime's drivers) and in the
// type of the page size that QvGetPageSizeX and QvGetPageSizeY answer (Size).
//
// Conventions: hdc is the handle that the opening operation (QvPrInit or QvPrTextInit)
// returned. On entry to an opening operation qvxpage and qvypage hold the report's
// resolution in report units per inch; on return, the page's width and height in report
// units. Coordinates are report units from the page's top left corner, y downwards; colours
// are red, green and blue, 0 to 255; pens and font sizes are points. nalign: 0 left,
// 1 centre, 2 right. Style flags and background modes: 1 on, 0 off. pagesize: the Windows
// paper codes (1 Letter, 9 A4, ..., 256 user-defined, with pagelength and qvpagewidth in
// twips). Results: 1 done, 0 failed, unless an operation says otherwise.
//
// Order on one output: the opening operation; QvSetDocName (and QvSetDocFormat); for every
// page QvStartPg, the drawing operations, QvEndPg; then QvEndDoc and QvEndPrn. The page
// size may be asked at any time after the opening. The operations without hdc address the
// report viewer as a whole.
#pragma once

#include <string>

namespace report {

template <typename Out, typename Size>
class Operations {
 public:
  virtual ~Operations() = default;

  virtual int QvPrInit(Out hdc, int soutput, Out qvxpage, Out qvypage, int inifile, const std::string& qvd,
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
  virtual int QvPrTextInit(Out hdc, int soutput, Out qvxpage, Out qvypage, const std::string& inifile,
                           const std::string& sform, const std::string& sprinter, int nmode, int pagelength,
                           int qvpagewidth, int ngridx, int ngridy, int npagelines) = 0;
  virtual int QvPrnCmd(int hdc, const std::string& schars) = 0;
  // The page's width and height in report units.
  virtual Size QvGetPageSizeX(int hdc) = 0;
  virtual Size QvGetPageSizeY(int hdc) = 0;
  virtual int QvSetDocName(int hdc, const std::string& psdocname) = 0;
  virtual int QvSetDocFormat(int hdc, int nfmt) = 0;
  virtual int QvRVSetLanguage(const std::string& slang) = 0;
};

}  // namespace report
