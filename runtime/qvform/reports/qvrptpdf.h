// The PDF report driver: the report output operations drawn into a PDF file. The report's
// page coordinates (report units from the top left corner, y downwards) become PDF points
// (1/72 inch from the bottom left corner, y upwards); pages are sized by Windows paper
// codes; the viewer and printer operations have nothing to do in a file and answer fixed
// values.
#pragma once

#include <memory>
#include <string>

#include "platform/pdf/document.h"
#include "runtime/qvform/reports/report_output.h"

class QVRptPDF : public ReportOutput {
 public:
  int qv_dmpaper_letter = 1;
  int qv_dmpaper_legal = 5;
  int qv_dmpaper_executive = 7;
  int qv_dmpaper_a4 = 9;
  int qv_dmpaper_a5 = 11;
  int qv_dmpaper_b5 = 13;
  int qv_dmpaper_env_9 = 19;
  int qv_dmpaper_env_10 = 20;
  int qv_dmpaper_env_dl = 27;
  int qv_dmpaper_env_c5 = 28;
  int qv_dmpaper_env_b5 = 34;
  int qv_dmpaper_env_monarch = 37;
  int qv_dmpaper_user = 256;
  int qv_dt_left = 0;
  int qv_dt_center = 1;
  int qv_dt_right = 2;
  int qv_scale_pdflib = 72;
  int qv_twips_inch = 1440;
  double pt_pagewidth = 0;
  double pt_pageheight = 0;
  double pt_scaley = 0;
  double pt_scalex = 0;
  std::unique_ptr<pdf::Document> qv_pdoc = std::make_unique<pdf::Document>();

  // Sets the scales from the resolution in qvxpage and qvypage and the page from the paper
  // code; answers the page size in report units in qvxpage and qvypage and 0 in hdc. A
  // resolution that is not above 0 answers 0 and changes nothing.
  int QvPrInit(int& hdc, int soutput, int& qvxpage, int& qvypage, int inifile, const std::string& qvd,
               const std::string& sform, const std::string& sprinter, int nmode, int orientation, int pagesize,
               int pagelength, int qvpagewidth, int nscale, int copies, int defsrc, int quality, int qvcolor,
               int duplex) override;
  int QvPrnCfg(const std::string& qvs) override;
  int QvStartPg(int hdc, int qvflag) override;
  int QvEndPg(int hdc, int qvflag) override;
  // Writes the file; 0 when it could not be written.
  int QvEndDoc(int hdc, int qvflag) override;
  int QvEndPrn(int hdc, int qvflag) override;
  int QvDwLine(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
               int nfrontcolb) override;
  int QvDwRectNB(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
                 int nfrontcolb) override;
  int QvDwRect(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int nfrontcolr, int nfrontcolg,
               int nfrontcolb, int nbackmode, int nbackcolr, int nbackcolg, int nbackcolb) override;
  int QvDwTextNB(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                 int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                 int nfg, int nfb) override;
  // 0 when the font is not found (only the background is drawn).
  int QvDwText(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
               int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr, int nfg,
               int nfb, int nbm, int nbr, int nbg, int nbb) override;
  // Draws PNG, JPEG, TIFF and GIF files fitted into the box; 1 also when nothing is drawn.
  int QvDwBMap(int hdc, const std::string& psname, int nleft, int ntop, int nright, int nbottom) override;
  int QvRptMng() override { return 1; }
  int QvRptWndMaximize() override { return 1; }
  int QvRptWndNormal() override { return 1; }
  int QvRptWndOnTop() override { return 1; }
  int QvIsAlive() override { return 0; }
  int QvIsAliveDoc(int) override { return 0; }
  int QvPrTextInit(int& hdc, int soutput, int& qvxpage, int& qvypage, const std::string& inifile,
                   const std::string& sform, const std::string& sprinter, int nmode, int pagelength, int qvpagewidth,
                   int ngridx, int ngridy, int npagelines) override;
  int QvPrnCmd(int, const std::string&) override { return 1; }
  double QvGetPageSizeX(int hdc) override;
  double QvGetPageSizeY(int hdc) override;
  // Names the output file; 0 when no file can be written there.
  int QvSetDocName(int hdc, const std::string& psdocname) override;
  int QvSetDocFormat(int, int) override { return 1; }
  int QvRVSetLanguage(const std::string&) override { return 1; }

  // Width and height in points of the paper code; user-defined (256) and unknown codes from
  // the page width and length in twips.
  void getPaperSize(int code, double& width, double& height, int pagewidth, int pagelength) const;
  void SetAttris_PDF(int bold, int underline, int strikeout);
  // Report units to points, in place.
  void translate_coords(int& left, int& top, int& right, int& bottom) const;
  // "png", "jpeg", "tiff", "gif" by the file name's extension (after its last dot), or empty.
  static std::string PDFLibTypefromExt(const std::string& name);

 private:
  int open(int& qvxpage, int& qvypage, int pagesize, int pagelength, int qvpagewidth);
  double text_colour_[3] = {0, 0, 0};
};
