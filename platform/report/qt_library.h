// The report library over Qt: outputs in a table by handle, pages kept as drawing
// operations, and at the end of each document the printer (CUPS, through Qt), the preview
// window or a file (PDF, or PNG pages).
#pragma once

#include <QPointer>
#include <map>
#include <string>

#include "platform/report/library.h"
#include "platform/report/pages.h"
#include "platform/report/preview_window.h"

namespace report {

// Keeps each document as an Output found by handle, from an init call until QvEndPrn. Drawing
// calls go through page() to the last page while it is open, and QvEndDoc passes the finished
// Output to print, write_file or a new preview window. The preview and its language belong to the
// library as a whole, so the window calls take no handle.
class QtLibrary : public Library {
 public:
  int QvPrInit(int* hdc, int soutput, int* qvxpage, int* qvypage, int inifile, const std::string& qvd,
               const std::string& sform, const std::string& sprinter, int nmode, int orientation, int pagesize,
               int pagelength, int qvpagewidth, int nscale, int copies, int defsrc, int quality, int qvcolor,
               int duplex) override;
  // Accepts any argument and changes nothing.
  int QvPrnCfg(const std::string&) override { return 1; }
  int QvStartPg(int hdc, int qvflag) override;
  int QvEndPg(int hdc, int qvflag) override;
  int QvEndDoc(int hdc, int qvflag) override;
  int QvEndPrn(int hdc, int qvflag) override;
  int QvDwLine(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) override;
  // Draws through QvDwRect with background mode 0.
  int QvDwRectNB(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b) override;
  int QvDwRect(int hdc, int nleft, int ntop, int nright, int nbottom, int npen, int r, int g, int b, int nbackmode,
               int br, int bg, int bb) override;
  // Draws through QvDwText with background mode 0.
  int QvDwTextNB(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
                 int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr,
                 int nfg, int nfb) override;
  int QvDwText(int hdc, const std::string& pstext, int nl, int nt, int nr, int nb, const std::string& sfname,
               int nfsize, int nalign, int nfbold, int nfitalic, int nfunder, int nfstrike, int npen, int nfr, int nfg,
               int nfb, int nbm, int nbr, int nbg, int nbb) override;
  int QvDwBMap(int hdc, const std::string& psname, int nleft, int ntop, int nright, int nbottom) override;
  // Reports success without doing anything.
  int QvRptMng() override { return 1; }
  int QvRptWndMaximize() override;
  int QvRptWndNormal() override;
  int QvRptWndOnTop() override;
  // Follows the window object, not whether it can be seen: it answers 0 once the object has been
  // destroyed.
  int QvIsAlive() override { return preview_ ? 1 : 0; }
  // Still 1 after QvEndDoc, because only QvEndPrn removes the entry.
  int QvIsAliveDoc(int hdc) override { return outputs_.count(hdc) ? 1 : 0; }
  int QvPrTextInit(int* hdc, int soutput, int* qvxpage, int* qvypage, const std::string& inifile,
                   const std::string& sform, const std::string& sprinter, int nmode, int pagelength, int qvpagewidth,
                   int ngridx, int ngridy, int npagelines) override;
  int QvPrnCmd(int hdc, const std::string& schars) override;
  int QvGetPageSizeX(int hdc) override;
  int QvGetPageSizeY(int hdc) override;
  int QvSetDocName(int hdc, const std::string& psdocname) override;
  int QvSetDocFormat(int hdc, int nfmt) override;
  int QvRVSetLanguage(const std::string& slang) override;

  // The preview window of the last document previewed, while it is open.
  PreviewWindow* preview() const { return preview_; }

 private:
  // Everything gathered under one handle. The settings and pages are only read when QvEndDoc
  // delivers them, so a setting counts with its last value.
  struct Output {
    // 0 is the printer, 1 the preview and 2 a file.
    int destination = 0;
    // Chooses raw over pages at the printer and in a file.
    bool text_mode = false;
    std::string printer;
    int copies = 1;
    // 1 is one-sided, 2 turns on the long side and 3 on the short side.
    int duplex = 1;
    bool colour = true;
    Layout layout;
    std::vector<Page> pages;
    bool page_open = false;
    // The job name, the window title or the file path, depending on the destination. A file output
    // fails while it is empty.
    std::string name;
    // 0 for PDF, 1 for PNG pages.
    int format = 0;
    std::string raw;  // characters for a text-mode printer
  };

  Output* find(int hdc);
  Page* page(int hdc);  // the open page of the output, or null
  // The part shared by both init calls. It writes the handle and page size back through the
  // pointers only when it succeeds.
  int open(int* hdc, int destination, int* qvxpage, int* qvypage, const std::string& printer, int orientation,
           int pagesize, int pagelength, int qvpagewidth);
  bool print(const Output& out);
  bool write_file(const Output& out);

  // A map keeps its elements in place, so pointers from find survive the opening of further
  // outputs.
  std::map<int, Output> outputs_;
  // Starts at 1, so 0 never stands for an output.
  int next_handle_ = 1;
  std::string language_ = "spa";
  // Becomes null by itself when the window is destroyed, which keeps the window calls from using a
  // dead pointer.
  QPointer<PreviewWindow> preview_;
};

}  // namespace report
