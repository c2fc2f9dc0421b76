// The time of showing the next page of a grid over a temporary table of 1,000 rows against
// one of 1,000,000 rows (or the row counts given), in a tag's order and in record order:
// from a top row drawn at random, a page down and the drawing of the page it brings. Prints
// the median time of a page for each table and order, and the ratio of the large table's to
// the small one's (the goal: at most 1.5, the cost of a page not growing with the table).
//
//   build/bench/grids/grids_bench [small large]
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/desktop/main_window.h"
#include "platform/grid/grid_view.h"
#include "platform/tables/tables.h"
#include "platform/tables/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVisibleRows = 25;
constexpr int kPages = 200;  // timed pages per table and order

// The name of row i: a pseudo-random key, the same in every run.
std::string name_of(std::uint32_t i) {
  std::uint32_t x = i * 2654435761u ^ 0x9E3779B9u;
  x ^= x >> 15;
  char buf[32];
  std::snprintf(buf, sizeof buf, "NAME%010u", x);
  return buf;
}

// A temporary table of rows records under alias, one in a hundred marked deleted.
void make_table(const std::string& alias, std::uint32_t rows) {
  const auto path = tables::new_temp_name(alias, ".dbf");
  auto t = tables::Table::create(
      path.string(), {tables::text_field("name", 20), tables::number_field("n", 10), tables::text_field("note", 30)});
  t->build_tag({"byname", {{"name", 20}}});
  for (std::uint32_t i = 0; i < rows; ++i) {
    t->append({{"name", name_of(i)}, {"n", static_cast<double>(i)}, {"note", std::string("row of the bench")}});
    if (i % 100 == 99) t->mark_deleted();
  }
  tables::select_free();
  tables::use(std::move(t), alias);
}

struct Grid {
  explicit Grid(const std::string& alias) : model(alias) {
    model.set_columns({{"Name", "name", Qt::AlignLeft | Qt::AlignVCenter, 140},
                       {"N", "n", Qt::AlignRight | Qt::AlignVCenter, 80},
                       {"Note", "note", Qt::AlignLeft | Qt::AlignVCenter, 200}});
    view.set_table_model(&model);
    view.set_row_height(18);
    view.set_header_height(22);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(460, 2 * view.frameWidth() + 22 + kVisibleRows * 18);
    view.show();
    QCoreApplication::processEvents();
  }
  grid::TableModel model;
  grid::GridView view;
};

// The median time, in microseconds, of showing the next page from random top rows.
double median_page_time(Grid& grid, std::mt19937& random) {
  const int rows = grid.model.rowCount();
  std::uniform_int_distribution<int> top(0, std::max(0, rows - 3 * kVisibleRows));
  std::vector<double> times;
  for (int i = 0; i < kPages; ++i) {
    grid.view.set_top_row(top(random));
    grid.view.viewport()->repaint();
    const auto start = Clock::now();
    grid.view.scroll(grid::direction::kPageDown);
    grid.view.viewport()->repaint();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  desktop::ensure_application();
  const std::uint32_t small = argc > 2 ? static_cast<std::uint32_t>(std::atol(argv[1])) : 1000;
  const std::uint32_t large = argc > 2 ? static_cast<std::uint32_t>(std::atol(argv[2])) : 1000000;
  const auto made = Clock::now();
  make_table("small", small);
  make_table("large", large);
  std::printf("tables of %u and %u rows made in %.1f s\n", small, large,
              std::chrono::duration<double>(Clock::now() - made).count());
  Grid small_grid("small"), large_grid("large");
  std::mt19937 random(16);
  bool met = true;
  for (const char* order : {"byname", ""}) {
    for (const char* alias : {"small", "large"}) tables::get(alias).set_order(order);
    small_grid.model.reset();
    large_grid.model.reset();
    // Interleaved rounds, so that both tables see the machine alike; the first is a warm-up.
    std::vector<double> a, b;
    for (int round = 0; round < 6; ++round) {
      const double s = median_page_time(small_grid, random);
      const double l = median_page_time(large_grid, random);
      if (round == 0) continue;
      a.push_back(s);
      b.push_back(l);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    const double s = a[a.size() / 2], l = b[b.size() / 2];
    const double ratio = l / s;
    met = met && ratio <= 1.5;
    std::printf("%-12s next page: %8.1f us over %u rows, %8.1f us over %u rows; ratio %.2f\n",
                *order ? "tag order" : "record order", s, small, l, large, ratio);
  }
  tables::close_all();
  std::printf("%s\n", met ? "goal met: ratio at most 1.5" : "goal missed: ratio above 1.5");
  return 0;
}
