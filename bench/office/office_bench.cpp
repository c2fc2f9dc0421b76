// A local table of 100,000 rows (a text, two numbers, a date and a logical) exported by
// QVXlsCre into a new xlsx file, against a plain loop of libxlsxwriter calls writing the
// same cells with a bold title row and column widths; prints the best of three rounds of
// each and their ratio.
//
//   build/bench/office/office_bench [rows]
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/tables/tables.h"
#include "runtime/qvoffice/xls_export.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string item(int row) { return "Artículo " + std::to_string(row); }

void make_table(const std::string& path, int rows) {
  auto table = tables::Table::create(path, {tables::text_field("ITEM", 20), tables::number_field("QTY", 6),
                                            tables::number_field("PRICE", 10, 2), tables::date_field("FECHA"),
                                            tables::logical_field("PAID")});
  for (int r = 0; r < rows; ++r)
    table->append({{"ITEM", item(r)},
                   {"QTY", double(r % 50)},
                   {"PRICE", r * 0.25},
                   {"FECHA", values::Date{2026, 1 + r % 12, 1 + r % 28}},
                   {"PAID", r % 2 == 0}});
  table->close();
}

double through_export(int) {
  std::filesystem::remove("export.xlsx");
  const auto start = Clock::now();
  QVXlsCre("export.xlsx", 1, 1, nullptr, 0, "bench");
  const double t = seconds_since(start);
  tables::close_all();
  return t;
}

// The same cells, formats and widths, with the values at hand.
double straight(int rows) {
  std::filesystem::remove("straight.xlsx");
  const auto start = Clock::now();
  lxw_workbook* book = workbook_new("straight.xlsx");
  lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd/mm/yyyy");
  const char* titles[] = {"ITEM", "QTY", "PRICE", "FECHA", "PAID"};
  for (int c = 0; c < 5; ++c) worksheet_write_string(ws, 0, c, titles[c], bold);
  for (int r = 0; r < rows; ++r) {
    const lxw_row_t row = r + 1;
    worksheet_write_string(ws, row, 0, (item(r) + std::string(20 - item(r).size() + 1, ' ')).c_str(), nullptr);
    worksheet_write_number(ws, row, 1, r % 50, nullptr);
    worksheet_write_number(ws, row, 2, r * 0.25, nullptr);
    lxw_datetime d{2026, 1 + r % 12, 1 + r % 28, 0, 0, 0};
    worksheet_write_datetime(ws, row, 3, &d, date);
    worksheet_write_boolean(ws, row, 4, r % 2 == 0, nullptr);
  }
  for (int c = 0; c < 5; ++c) worksheet_set_column(ws, c, c, 12, nullptr);
  workbook_close(book);
  return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  const auto dir = std::filesystem::temp_directory_path() / ("office_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  make_table("bench.dbf", rows);
  double ours = 1e9, theirs = 1e9;
  for (int round = 0; round < 3; ++round) {
    ours = std::min(ours, through_export(rows));
    theirs = std::min(theirs, straight(rows));
  }
  std::printf("%d rows: QVXlsCre %.3f s, libxlsxwriter loop %.3f s, ratio %.2f\n", rows, ours, theirs, ours / theirs);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
