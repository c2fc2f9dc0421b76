// The printable order: the order's header texts, its lines in a ruled table continued over
// as many pages as they need, the totals under the last line and the firm's logo, drawn
// through any report output (the report library's preview or printer, or a PDF file).
//
// OrderReport asks where the order goes (the preview or a PDF file, and the file's name)
// in the report parameter dialog, and draws it there once the user confirms.
#pragma once

#include <string>
#include <vector>

#include "runtime/qvform/reports/cqvreport.h"
#include "runtime/qvform/reports/report_output.h"

struct OrderLine {
  std::string item;
  double quantity = 0;
  double price = 0;
  double amount() const { return quantity * price; }
};

struct OrderDocument {
  std::string number;  // empty for an order not yet saved
  std::string customer;
  std::string date;
  std::vector<OrderLine> lines;
  double total() const;
};

// The logo drawn at the top of every page (a file beside the example's sources).
std::string order_logo();

// Draws the order on an output opened at 1440 units per inch on A4 paper, from the first
// page's QvStartPg to the last page's QvEndPg. Answers the number of pages.
int draw_order(ReportOutput& out, int hdc, const OrderDocument& order, const std::string& logo);

// Writes the order as a PDF file; answers the error's text, empty when it was written.
std::string write_order_pdf(const OrderDocument& order, const std::string& file);

class OrderReport : public CQVReport {
 public:
  // The variables that the asks edit; the caller declares them (print_order does).
  static constexpr const char* kOutput = "cOrderOutput";  // "SCR" preview, "PDF" a file
  static constexpr const char* kFile = "cOrderFile";

  explicit OrderReport(OrderDocument order);

  void Ask() override;
  void Layout() override;

  // What Layout did: the PDF file written, or empty for the preview; the error when it
  // failed.
  const std::string& written() const { return written_; }
  const std::string& error() const { return error_; }

 private:
  void preview();
  void write_pdf(const std::string& file);

  OrderDocument order_;
  std::string written_;
  std::string error_;
};

// Asks the order's output in the report dialog and prints it there; the file proposed for
// a PDF is "order-" and the order's number with ".pdf" ("order.pdf" without a number).
// Answers false when the user cancelled.
bool print_order(const OrderDocument& order);
