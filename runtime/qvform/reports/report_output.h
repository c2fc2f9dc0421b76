// The report output interface: the operations through which a generated report draws its
// pages, whichever driver it holds (the report library's, QVRptDLL, or the PDF file's,
// QVRptPDF). They are the report library's operations and conventions
// (platform/report/operations.h), with the opening operations' handle and page size passed
// by reference, and the page size answered in report units that the PDF driver does not cut
// to whole numbers.
#pragma once

#include "platform/report/operations.h"

using ReportOutput = report::Operations<int&, double>;
