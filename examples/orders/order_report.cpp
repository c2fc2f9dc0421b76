/*
 * Lays out an order on A4 pages and sends the drawing to a preview or to a PDF file. print_order
 * declares the two variables that the asks edit and runs an OrderReport; Ask offers the choice,
 * and Layout reads it back to pick preview or write_pdf. Both open an output at the same
 * resolution and hand it to draw_order, which has page_breaks split the lines before it draws, so
 * that each footer can show the page count. write_order_pdf needs neither the dialog nor the
 * variables.
 */
#include "examples/orders/order_report.h"

#include <algorithm>

#include "platform/desktop/dialogs.h"
#include "platform/names/value.h"
#include "platform/names/variables.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/qvtoolbar.h"
#include "runtime/qvform/reports/qvrptdll.h"
#include "runtime/qvform/reports/qvrptpdf.h"
#include "startup/ground/shared.h"

namespace {

// The page, in twentieths of a point (1440 to the inch): A4 with margins of 2 cm.
constexpr int kResolution = 1440;
constexpr int kA4 = 9;
// 2 cm are 1440 / 2.54 * 2 = 1134 units; A4 is about 11906 units wide, which puts the right edge
// at 11906 - 1134 = 10772.
constexpr int kLeft = 1134, kRight = 10772;
constexpr int kTableTop = 2700, kTableBottom = 15400;
// At this height the table has (15400 - 2700) / 320 = 39 whole rows; one goes to the titles, so 38
// lines fit on a page.
constexpr int kRow = 320;
constexpr int kFooter = 15900;
// Rows of lines that one page's table holds under its column titles.
constexpr int kRowsPerPage = (kTableBottom - kTableTop) / kRow - 1;

struct Column {
  const char* title;
  int left, right;
  int align;  // 0 left, 2 right
};
// Each column ends where the next begins, so a single rule at a column's left edge divides the
// two.
constexpr Column kColumns[] = {
    {"Item", kLeft, 6000, 0},
    {"Quantity", 6000, 7600, 2},
    {"Price", 7600, 9100, 2},
    {"Amount", 9100, kRight, 2},
};

std::string order_title(const OrderDocument& order) { return order.number.empty() ? "Order" : "Order " + order.number; }

std::string money(double value) { return values::alltrim(values::number_to_plain_text(value, 20, 2)); }

// Texts sit 60 units inside their cell on either side.
void cell_text(ReportOutput& out, int hdc, const std::string& text, const Column& c, int top, bool bold = false) {
  out.QvDwTextNB(hdc, text, c.left + 60, top + 50, c.right - 60, top + kRow, "Arial", 10, c.align, bold ? 1 : 0, 0, 0,
                 0, 1, 0, 0, 0);
}

void draw_header(ReportOutput& out, int hdc, const OrderDocument& order, const std::string& logo) {
  out.QvDwBMap(hdc, logo, 8772, 800, kRight, 1800);
  out.QvDwTextNB(hdc, order_title(order), kLeft, 850, 8500, 1350, "Arial", 18, 0, 1, 0, 0, 0, 1, 0, 40, 110);
  const std::pair<const char*, const std::string*> fields[] = {{"Customer", &order.customer}, {"Date", &order.date}};
  int top = 1650;
  for (const auto& [label, value] : fields) {
    out.QvDwTextNB(hdc, label, kLeft, top, 2500, top + 300, "Arial", 9, 0, 0, 0, 0, 0, 1, 90, 90, 90);
    out.QvDwTextNB(hdc, *value, 2500, top - 20, 8500, top + 300, "Arial", 11, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    top += 380;
  }
}

// The column titles on a shaded row and the table's outer and inner rules down to bottom.
void draw_table(ReportOutput& out, int hdc, int bottom) {
  // The shading comes first, so that the titles and rules drawn after it lie on top.
  out.QvDwRect(hdc, kLeft, kTableTop, kRight, kTableTop + kRow, 1, 0, 0, 0, 1, 225, 232, 242);
  for (const Column& c : kColumns) cell_text(out, hdc, c.title, c, kTableTop, true);
  out.QvDwRectNB(hdc, kLeft, kTableTop, kRight, bottom, 1, 0, 0, 0);
  // Starts at 1 because the left edge of column 0 is already part of the outer rectangle.
  for (std::size_t k = 1; k < std::size(kColumns); ++k)
    out.QvDwLine(hdc, kColumns[k].left, kTableTop, kColumns[k].left, bottom, 1, 0, 0, 0);
}

void draw_line(ReportOutput& out, int hdc, const OrderLine& line, int top) {
  cell_text(out, hdc, line.item, kColumns[0], top);
  cell_text(out, hdc, values::shortest_text(line.quantity), kColumns[1], top);
  cell_text(out, hdc, money(line.price), kColumns[2], top);
  cell_text(out, hdc, money(line.amount()), kColumns[3], top);
  out.QvDwLine(hdc, kLeft, top + kRow, kRight, top + kRow, 1, 170, 170, 170);
}

// How many lines each page holds: full pages, and a last one with room for the totals
// under its lines (never a page of totals alone, unless the order has no line).
std::vector<int> page_breaks(std::size_t lines) {
  std::vector<int> pages;
  std::size_t left = lines;
  for (;;) {
    // The totals are counted as two rows, so a last page holds at most 36 lines. 36 lines give
    // {36}, 37 give {36, 1}, 39 give {38, 1}, and an order without lines gives {0}, one page with
    // the total alone.
    if (left + 2 <= kRowsPerPage) {
      pages.push_back(static_cast<int>(left));
      return pages;
    }
    // A remainder of 37 or 38 lines would fit without the totals, so one line is held back to
    // stand above them on the last page.
    const std::size_t take = left > kRowsPerPage ? kRowsPerPage : left - 1;
    pages.push_back(static_cast<int>(take));
    left -= take;
  }
}

}  // namespace

double OrderDocument::total() const {
  double sum = 0;
  for (const OrderLine& line : lines) sum += line.amount();
  return sum;
}

std::string order_logo() { return ORDERS_LOGO_FILE; }

int draw_order(ReportOutput& out, int hdc, const OrderDocument& order, const std::string& logo) {
  const std::vector<int> pages = page_breaks(order.lines.size());
  std::size_t next = 0;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const bool last = page + 1 == pages.size();
    out.QvStartPg(hdc, 0);
    draw_header(out, hdc, order, logo);
    const int rows = pages[page];
    // A page before the last is ruled to full height even when a line was held back from it; the
    // last table ends under its own lines. With 36 lines on the last page, bottom is 2700 + 320 *
    // 37 = 14540.
    const int bottom = kTableTop + kRow * (1 + (last ? rows : kRowsPerPage));
    draw_table(out, hdc, bottom);
    // next runs on from page to page; the counts in pages add up to the number of lines, so it
    // stays within them.
    for (int row = 0; row < rows; ++row) draw_line(out, hdc, order.lines[next++], kTableTop + kRow * (1 + row));
    if (last) {
      const int top = bottom + 80;
      out.QvDwLine(hdc, kColumns[2].left, top, kRight, top, 2, 0, 0, 0);
      cell_text(out, hdc, "Total", kColumns[2], top + 20, true);
      cell_text(out, hdc, money(order.total()), kColumns[3], top + 20, true);
    }
    out.QvDwTextNB(hdc, "Page " + std::to_string(page + 1) + " of " + std::to_string(pages.size()), kLeft, kFooter,
                   kRight, kFooter + 300, "Arial", 8, 2, 0, 0, 0, 0, 1, 90, 90, 90);
    out.QvEndPg(hdc, 0);
  }
  return static_cast<int>(pages.size());
}

OrderReport::OrderReport(OrderDocument order) : order_(std::move(order)) { SetCaption("Print order"); }

void OrderReport::Ask() {
  // The list pairs a shown text with the value stored: "Preview" stores "SCR", the value
  // print_order starts with.
  AddAskCombo("Output", kOutput, "Preview;SCR;PDF;PDF");
  AddAsk("PDF file", kFile, std::string(40, 'X'));
  EndAsk();
}

void OrderReport::Layout() {
  // Clearing both first makes written() and error() speak of this run alone.
  written_.clear();
  error_.clear();
  // Any value other than "PDF" leads to the preview.
  if (values::alltrim(names::to_text(names::variable_value(kOutput))) == "PDF") {
    const std::string file = values::alltrim(names::to_text(names::variable_value(kFile)));
    if (file.empty()) {
      error_ = "No file name was given for the PDF.";
      desktop::dialogs().message_box(error_, "Order", desktop::box::kOk);
      return;
    }
    write_pdf(file);
  } else {
    preview();
  }
}

void OrderReport::preview() {
  QVRptDLL out;
  int hdc = 0, x = kResolution, y = kResolution;
  out.QvRVSetLanguage(shared().qv_msgl);
  // Any answer but 1 counts as no preview, so nothing is drawn and no document is ended.
  if (out.QvPrInit(hdc, 1, x, y, 0, "", "", "", 0, 1, kA4, 0, 0, 0, 1, 0, 0, 2, 1) != 1) {
    error_ = "The preview could not be opened.";
    return;
  }
  out.QvSetDocName(hdc, order_title(order_));
  draw_order(out, hdc, order_, order_logo());
  out.QvEndDoc(hdc, 0);
  out.QvEndPrn(hdc, 0);
}

std::string write_order_pdf(const OrderDocument& order, const std::string& file) {
  QVRptPDF out;
  int hdc = 0, x = kResolution, y = kResolution;
  std::string error;
  out.QvPrInit(hdc, 0, x, y, 0, "", "", "", 0, 1, kA4, 0, 0, 0, 1, 0, 0, 2, 1);
  // For this output the document name is the file's path, and the answer shows before any drawing
  // whether it can be written.
  if (out.QvSetDocName(hdc, file) != 1) {
    error = "The PDF file " + file + " cannot be written.";
  } else {
    draw_order(out, hdc, order, order_logo());
    if (out.QvEndDoc(hdc, 0) != 1) error = "The PDF file " + file + " could not be written.";
  }
  // Runs after a failure too, since the output was initialised before the name was tried.
  out.QvEndPrn(hdc, 0);
  return error;
}

void OrderReport::write_pdf(const std::string& file) {
  error_ = write_order_pdf(order_, file);
  // Layout has emptied written_ and refused an empty name, so after this exactly one of written_
  // and error_ holds text.
  if (error_.empty()) written_ = file;
  if (!error_.empty())
    desktop::dialogs().message_box(error_, "Order", desktop::box::kOk);
  else if (QVToolBar* tb = qvtb())
    tb->SetMessageValue("Order written to " + file);
}

bool print_order(const OrderDocument& order) {
  // The scope has to outlive Run, because the asks and Layout reach both variables by name.
  names::Scope scope;
  scope.declare(OrderReport::kOutput, std::string("SCR"));
  scope.declare(OrderReport::kFile, order.number.empty() ? "order.pdf" : "order-" + order.number + ".pdf");
  auto* report = forms::create<OrderReport>(order);
  report->Run();
  return !shared().usercancel;
}
