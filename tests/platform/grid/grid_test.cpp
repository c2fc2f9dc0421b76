// The grid control over a local table: rows in the table's order, the record pointer and
// the current row in step, refused moves, scrolling and the hit test (headless).
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "platform/grid/grid_view.h"
#include "platform/tables/tables.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;

namespace {

constexpr int kRecords = 60;
constexpr int kRowHeight = 18;
constexpr int kHeaderHeight = 22;
constexpr int kVisible = 10;

// A grid whose row changes a test may refuse.
class TestGrid : public grid::GridView {
 public:
  std::function<bool(int, int)> allow = [](int, int) { return true; };
  int asked = 0;

 protected:
  bool current_cell_about_to_change(int row, int column) override {
    ++asked;
    return allow(row, column);
  }
};

class GridTest : public tables_testing::TablesTest {
 protected:
  void SetUp() override {
    auto t = Table::create("ITEMS.DBF", {text_field("name", 10), number_field("qty", 6, 2)});
    t->build_tag({"byname", {{"name"}}});
    // Names in the opposite order of the records: the tag's order is not record order.
    for (int i = 1; i <= kRecords; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "n%02d", kRecords + 1 - i);
      t->append({{"name", std::string(name)}, {"qty", i * 1.5}});
    }
    for (std::uint32_t r : {3u, 4u, 30u}) {  // deleted rows are never shown
      t->go_to(r);
      t->mark_deleted();
    }
    table = &use(std::move(t), "items");
    model.set_columns({{"Name", "name"},
                       {"Qty", "qty", Qt::AlignRight | Qt::AlignVCenter, 60},
                       {"Twice", "qty * 2", Qt::AlignRight | Qt::AlignVCenter, 60}});
    view.set_table_model(&model);
    view.set_row_height(kRowHeight);
    view.set_header_height(kHeaderHeight);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(300, 2 * view.frameWidth() + kHeaderHeight + kVisible * kRowHeight + kRowHeight / 2);
    view.show();
    QCoreApplication::processEvents();
  }

  std::string cell(int row, int column) const { return model.index(row, column).data().toString().toStdString(); }

  // The live records in the current order, by a walk of the table.
  std::vector<std::uint32_t> walk() {
    std::vector<std::uint32_t> out;
    for (table->go_top(); !table->eof(); table->skip())
      if (!table->deleted()) out.push_back(table->recno());
    return out;
  }

  Table* table = nullptr;
  grid::TableModel model{"items"};
  TestGrid view;
};

}  // namespace

TEST_F(GridTest, RowsAreTheLiveRecordsInTheTablesOrderAndReadingLeavesThePointer) {
  for (const auto& [tag, descending] :
       std::vector<std::pair<std::string, bool>>{{"", false}, {"byname", false}, {"byname", true}}) {
    SCOPED_TRACE("order \"" + tag + (descending ? "\" descending" : "\""));
    table->set_order(tag, descending);
    model.reset();
    const auto live = walk();
    ASSERT_EQ(model.rowCount(), static_cast<int>(live.size()));
    table->go_to(7);
    for (int row = 0; row < model.rowCount(); ++row) {
      table->go_to(live[row]);
      const std::string name = values::rtrim(table->text("name"));
      const double qty = table->number("qty");
      table->go_to(7);
      EXPECT_EQ(model.record_at(row), live[row]);
      EXPECT_EQ(cell(row, 0), name);
      EXPECT_EQ(cell(row, 1), values::alltrim(values::number_to_text(qty, 6, 2)));
      EXPECT_EQ(cell(row, 2), values::alltrim(values::number_to_text(qty * 2, 10, 2)));
    }
    EXPECT_EQ(table->recno(), 7u) << "reading the rows moved the record pointer";
  }
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Qty");
  EXPECT_EQ(view.columnWidth(1), 60);
}

TEST_F(GridTest, TheRecordPointerAndTheCurrentRowFollowEachOther) {
  table->set_order("byname");
  model.reset();
  ASSERT_TRUE(view.activate_cell(5, 1));
  EXPECT_EQ(table->recno(), model.record_at(5));
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.current_row(), 6);
  EXPECT_EQ(view.current_column(), 1);
  EXPECT_EQ(table->recno(), model.record_at(6));
  // A click on a row moves the pointer to its record.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2, 0)).center());
  EXPECT_EQ(view.current_row(), 2);
  EXPECT_EQ(table->recno(), model.record_at(2));
  // The runtime moves the pointer; the view follows without asking, far down the table.
  const int asked = view.asked;
  table->go_bottom();
  view.follow_record();
  EXPECT_EQ(view.current_row(), model.rowCount() - 1);
  EXPECT_EQ(view.current_column(), 0);
  EXPECT_EQ(view.asked, asked);
  EXPECT_LE(view.top_row(), view.current_row());
  EXPECT_GT(view.top_row() + view.visible_rows(), view.current_row());
  table->skip(1);  // the end of the table: no current row
  view.follow_record();
  EXPECT_EQ(view.current_row(), -1);
  EXPECT_TRUE(table->eof());
  // Unbound and bound again, the view works as before.
  view.set_table_model(nullptr);
  EXPECT_EQ(view.current_row(), -1);
  EXPECT_FALSE(view.activate_cell(0, 0));
  view.set_table_model(&model);
  ASSERT_TRUE(view.activate_cell(1, 0));
  EXPECT_EQ(table->recno(), model.record_at(1));
}

TEST_F(GridTest, ARefusedRowChangeKeepsTheCellAndThePointer) {
  ASSERT_TRUE(view.activate_cell(4, 1));
  const std::uint32_t recno = table->recno();
  view.allow = [&](int row, int) { return row == view.current_row(); };  // moves within the row only
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(7, 0)).center());
  EXPECT_FALSE(view.activate_cell(0, 0));
  EXPECT_EQ(view.current_row(), 4);
  EXPECT_EQ(view.current_column(), 1);
  EXPECT_EQ(table->recno(), recno);
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(view.selectionModel()->selectedRows()[0].row(), 4);
  QTest::keyClick(&view, Qt::Key_Right);  // a move within the row is allowed
  EXPECT_EQ(view.current_row(), 4);
  EXPECT_EQ(view.current_column(), 2);
  // A click on the header neither moves the cell nor asks.
  const int asked = view.asked;
  QSignalSpy clicks(&view, &grid::GridView::HeaderClick);
  const QHeaderView* header = view.horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 0);
  EXPECT_EQ(view.asked, asked);
  EXPECT_EQ(view.current_row(), 4);
}

TEST_F(GridTest, ScrollDirectionsMoveTheTopRowByALineOrAPage) {
  ASSERT_EQ(view.visible_rows(), kVisible);
  QSignalSpy scrolled(&view, &grid::GridView::ScrollDone);
  struct Case {
    int direction;
    int top_after;
  };
  for (const Case& c :
       {Case{grid::direction::kLineDown, 21}, Case{grid::direction::kLineUp, 19},
        Case{grid::direction::kPageDown, 20 + kVisible}, Case{grid::direction::kPageUp, 20 - kVisible}}) {
    view.set_top_row(20);
    scrolled.clear();
    view.scroll(c.direction);
    EXPECT_EQ(view.top_row(), c.top_after) << "direction " << c.direction;
    QCoreApplication::processEvents();
    ASSERT_EQ(scrolled.size(), 1) << "direction " << c.direction;
    EXPECT_EQ(scrolled[0][0].toInt(), c.direction);
  }
  // At the top a line up moves nothing, and is told all the same.
  view.set_top_row(0);
  scrolled.clear();
  view.scroll(grid::direction::kLineUp);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.top_row(), 0);
  ASSERT_EQ(scrolled.size(), 1);
  EXPECT_EQ(scrolled[0][0].toInt(), grid::direction::kLineUp);
  // Keys that move the current row off the screen scroll it.
  ASSERT_TRUE(view.activate_cell(kVisible - 1, 0));
  scrolled.clear();
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.top_row(), 1);
  ASSERT_EQ(scrolled.size(), 1);
  EXPECT_EQ(scrolled[0][0].toInt(), grid::direction::kLineDown);
}

TEST_F(GridTest, TheHitTestTellsTheScrollBarTheHeaderAndTheCells) {
  const QScrollBar* bar = view.verticalScrollBar();
  const QPoint on_bar = bar->mapTo(&view, QPoint(bar->width() / 2, bar->height() / 2));
  EXPECT_EQ(view.hit_test(on_bar).part, grid::part::kVerticalScrollBar);
  const QRect second = view.cell_rect(2, 1);
  ASSERT_FALSE(second.isEmpty());
  const grid::Hit cell = view.hit_test(second.center());
  EXPECT_EQ(cell.part, grid::part::kCell);
  EXPECT_EQ(cell.row, 2);
  EXPECT_EQ(cell.column, 1);
  const grid::Hit header = view.hit_test(QPoint(second.center().x(), view.frameWidth() + kHeaderHeight / 2));
  EXPECT_EQ(header.part, grid::part::kColumnHeader);
  EXPECT_EQ(header.column, 1);
  EXPECT_EQ(view.hit_test(QPoint(-5, -5)).part, grid::part::kElsewhere);
  EXPECT_TRUE(view.cell_rect(kVisible + 5, 0).isEmpty());  // not shown
  // A press on the scroll bar is told, in the view's coordinates, before the bar acts.
  QSignalSpy presses(&view, &grid::GridView::GridMousePress);
  QTest::mousePress(view.verticalScrollBar(), Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
  QTest::mouseRelease(view.verticalScrollBar(), Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
  ASSERT_EQ(presses.size(), 1);
  EXPECT_EQ(view.hit_test(presses[0][2].toPoint()).part, grid::part::kVerticalScrollBar);
}

TEST_F(GridTest, RowsAddedAndRemovedKeepTheCurrentCellAndTheTopRow) {
  ASSERT_TRUE(view.activate_cell(12, 1));
  view.set_top_row(8);
  const int rows = model.rowCount();
  table->append({{"name", std::string("zz1")}, {"qty", 1.0}});
  table->append({{"name", std::string("zz2")}, {"qty", 2.0}});
  model.refresh();
  EXPECT_EQ(model.rowCount(), rows + 2);
  EXPECT_EQ(cell(rows + 1, 0), "zz2");
  EXPECT_EQ(view.current_row(), 12);
  EXPECT_EQ(view.current_column(), 1);
  EXPECT_EQ(view.top_row(), 8);
  table->mark_deleted();
  model.refresh();
  EXPECT_EQ(model.rowCount(), rows + 1);
  EXPECT_EQ(view.current_row(), 12);
  // A column whose expression fails shows nothing, and the others still show.
  model.set_columns({{"Name", "name"}, {"Bad", "qty / nosuch"}});
  EXPECT_EQ(cell(0, 1), "");
  EXPECT_FALSE(cell(0, 0).empty());
}
