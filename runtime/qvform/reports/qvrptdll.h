// The report-library driver: each report output operation handed to the report library in
// use (report::library()) under its own name, its arguments in the same order, the
// by-reference handle and page size passed so that what the library writes reaches the
// caller, and the library's result handed back unchanged.
#pragma once

#include "runtime/qvform/reports/report_output.h"

// Holds no data, so instances are interchangeable and creating one opens nothing. Each operation
// overrides one of ReportOutput, which makes the compiler reject a signature that drifts from the
// interface; a parameter changed here has to change there and in the forwarding call as well.
class QVRptDLL : public ReportOutput {
 public:
  // hdc, qvxpage and qvypage must be variables of the caller, as the library may write to them;
  // the other arguments only go in.
  int QvPrInit(int& hdc, int soutput, int& qvxpage, int& qvypage, int inifile, const std::string& qvd,
               const std::string& sform, const std::string& sprinter, int nmode, int orientation, int pagesize,
               int pagelength, int qvpagewidth, int nscale, int copies, int defsrc, int quality, int qvcolor,
               int duplex) override;
  int QvPrnCfg(const std::string& qvs) override;
  int QvStartPg(int hdc, int qvflag) override;
  int QvEndPg(int hdc, int qvflag) override;
  int QvEndDoc(int hdc, int qvflag) override;
  int QvEndPrn(int hdc, int qvflag) override;
  int QvDwLine(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
               int nfrontcolb) override;
  int QvDwRectNB(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
                 int nfrontcolb) override;
  // nbackmode stands between the front and the background colour; QvDwRectNB lacks it and the
  // three parts after it.
  int QvDwRect(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
               int nfrontcolb, int nbackmode, int nbackcolr, int nbackcolg, int nbackcolb) override;
  int QvDwTextNB(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                 int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                 int nfg, int nfb) override;
  // The four integers after the text are its box: left, top, right, bottom. The last four belong
  // to the background and are what QvDwTextNB leaves out.
  int QvDwText(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
               int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr, int nfg,
               int nfb, int nbm, int nbr, int nbg, int nbb) override;
  int QvDwBMap(int hdc, const std::string& psname, int nleft, int ntop, int nright, int nbottom) override;
  int QvRptMng() override;
  int QvRptWndMaximize() override;
  int QvRptWndNormal() override;
  int QvRptWndOnTop() override;
  int QvIsAlive() override;
  // Asks about one document by its handle, where QvIsAlive takes none.
  int QvIsAliveDoc(int hdc) override;
  // Here inifile is a string, while in QvPrInit the parameter of that name is an integer.
  int QvPrTextInit(int& hdc, int soutput, int& qvxpage, int& qvypage, const std::string& inifile,
                   const std::string& sform, const std::string& sprinter, int nmode, int pagelength, int qvpagewidth,
                   int ngridx, int ngridy, int npagelines) override;
  int QvPrnCmd(int hdc, const std::string& schars) override;
  double QvGetPageSizeX(int hdc) override;
  double QvGetPageSizeY(int hdc) override;
  int QvSetDocName(int hdc, const std::string& psdocname) override;
  int QvSetDocFormat(int hdc, int nfmt) override;
  int QvRVSetLanguage(const std::string& slang) override;
};
