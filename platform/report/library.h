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
// Coordinates, colours, pens, font sizes, alignments, styles and the order of the
// operations are those of operations.h. Results: 1 done, 0 failed.
#pragma once

#include <string>

#include "platform/report/operations.h"

namespace report {

// The operations with the opening operations' handle and page size through pointers and
// the page size in whole report units, as the library's exports take and answer them.
using Library = Operations<int*, int>;

// The library in use: the one set_library() installed, otherwise the Qt one (printer,
// preview window and files).
Library& library();
// Installs a library (not owned); nullptr puts the Qt one back.
void set_library(Library* replacement);

}  // namespace report
