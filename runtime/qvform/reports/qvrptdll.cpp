/*
 * Hands report output calls to the report library without interpreting arguments or results. The
 * library is looked up on each call and nothing is stored here, so whatever library() returns at
 * that moment takes the call. The handle that an initialising call writes lives with the caller,
 * who passes it to the later operations that take one.
 */
#include "runtime/qvform/reports/qvrptdll.h"

#include "platform/report/library.h"

using report::library;

// The handle and both page sizes are references, so their addresses are those of the caller's own
// variables. Taking one by value would leave the library's result in a local copy. The long run of
// integers makes a swapped pair compile silently, so the order has to match the library's exactly.
int QVRptDLL::QvPrInit(int& hdc, int soutput, int& qvxpage, int& qvypage, int inifile, const std::string& qvd,
                       const std::string& sform, const std::string& sprinter, int nmode, int orientation, int pagesize,
                       int pagelength, int qvpagewidth, int nscale, int copies, int defsrc, int quality, int qvcolor,
                       int duplex) {
  return library().QvPrInit(&hdc, soutput, &qvxpage, &qvypage, inifile, qvd, sform, sprinter, nmode, orientation,
                            pagesize, pagelength, qvpagewidth, nscale, copies, defsrc, quality, qvcolor, duplex);
}
int QVRptDLL::QvPrnCfg(const std::string& qvs) { return library().QvPrnCfg(qvs); }
int QVRptDLL::QvStartPg(int hdc, int qvflag) { return library().QvStartPg(hdc, qvflag); }
int QVRptDLL::QvEndPg(int hdc, int qvflag) { return library().QvEndPg(hdc, qvflag); }
int QVRptDLL::QvEndDoc(int hdc, int qvflag) { return library().QvEndDoc(hdc, qvflag); }
int QVRptDLL::QvEndPrn(int hdc, int qvflag) { return library().QvEndPrn(hdc, qvflag); }
// The last three integers are the front colour, which the class declaration spells out as
// nfrontcolr, nfrontcolg and nfrontcolb.
int QVRptDLL::QvDwLine(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) {
  return library().QvDwLine(hdc, nleft, ntop, nright, nbottom, npen, r, g, b);
}
int QVRptDLL::QvDwRectNB(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) {
  return library().QvDwRectNB(hdc, nleft, ntop, nright, nbottom, npen, r, g, b);
}
// Beyond the arguments of QvDwRectNB it carries a background mode and three background colour
// parts, in that order at the end.
int QVRptDLL::QvDwRect(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b,
                       int nbackmode, int br, int bg, int bb) {
  return library().QvDwRect(hdc, nleft, ntop, nright, nbottom, npen, r, g, b, nbackmode, br, bg, bb);
}
int QVRptDLL::QvDwTextNB(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                         int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                         int nfg, int nfb) {
  return library().QvDwTextNB(hdc, pstext, nl, nt, nr, nb, sfname, nfsize, nalign, nfbold, nfitalic, nfunder, nfstrike,
                              npen, nfr, nfg, nfb);
}
// Shares its first seventeen arguments with QvDwTextNB and adds nbm, nbr, nbg and nbb. A change to
// the common part has to be made in both.
int QVRptDLL::QvDwText(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                       int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                       int nfg, int nfb, int nbm, int nbr, int nbg, int nbb) {
  return library().QvDwText(hdc, pstext, nl, nt, nr, nb, sfname, nfsize, nalign, nfbold, nfitalic, nfunder, nfstrike,
                            npen, nfr, nfg, nfb, nbm, nbr, nbg, nbb);
}
int QVRptDLL::QvDwBMap(int hdc, const std::string& psname, int nleft, int ntop, int nright, int nbottom) {
  return library().QvDwBMap(hdc, psname, nleft, ntop, nright, nbottom);
}
// This call and the four after it take no handle, so they concern the library as a whole rather
// than one document.
int QVRptDLL::QvRptMng() { return library().QvRptMng(); }
int QVRptDLL::QvRptWndMaximize() { return library().QvRptWndMaximize(); }
int QVRptDLL::QvRptWndNormal() { return library().QvRptWndNormal(); }
int QVRptDLL::QvRptWndOnTop() { return library().QvRptWndOnTop(); }
int QVRptDLL::QvIsAlive() { return library().QvIsAlive(); }
int QVRptDLL::QvIsAliveDoc(int hdc) { return library().QvIsAliveDoc(hdc); }
// Unlike QvPrInit, inifile is text here, and grid and line counts take the place of the paper,
// copy and colour settings. Handle and page sizes are passed by address for the same reason as
// there.
int QVRptDLL::QvPrTextInit(int& hdc, int soutput, int& qvxpage, int& qvypage, const std::string& inifile,
                           const std::string& sform, const std::string& sprinter, int nmode, int pagelength,
                           int qvpagewidth, int ngridx, int ngridy, int npagelines) {
  return library().QvPrTextInit(&hdc, soutput, &qvxpage, &qvypage, inifile, sform, sprinter, nmode, pagelength,
                                qvpagewidth, ngridx, ngridy, npagelines);
}
int QVRptDLL::QvPrnCmd(int hdc, const std::string& schars) { return library().QvPrnCmd(hdc, schars); }
// The page sizes come back as double, so a fractional size reaches the caller without being cut to
// an integer.
double QVRptDLL::QvGetPageSizeX(int hdc) { return library().QvGetPageSizeX(hdc); }
double QVRptDLL::QvGetPageSizeY(int hdc) { return library().QvGetPageSizeY(hdc); }
int QVRptDLL::QvSetDocName(int hdc, const std::string& psdocname) { return library().QvSetDocName(hdc, psdocname); }
int QVRptDLL::QvSetDocFormat(int hdc, int nfmt) { return library().QvSetDocFormat(hdc, nfmt); }
int QVRptDLL::QvRVSetLanguage(const std::string& slang) { return library().QvRVSetLanguage(slang); }
