// The grid subfile under a real window system (Xvfb with a window manager; input through
// xdotool): over a source of 100,000 rows, Page Down loads page by page as the paging rule
// says, and a drag of the scroll thumb to the end loads the next page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/runtime/qvform/grids/grid_fixture.h"

namespace {

bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

void mouse_to(QPoint global) { xdotool("mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y())); }

// Writes a picture of the screen when QV_SCREENSHOTS names a folder, to look at.
void screenshot(const char* name) {
  if (const char* dir = std::getenv("QV_SCREENSHOTS"))
    std::system(("import -window root " + std::string(dir) + "/" + name + ".png").c_str());
}

class Paging : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  }
};

TEST_F(Paging, PageDownLoadsPageByPageAndTheThumbDraggedToTheEndLoadsTheNext) {
  std::unique_ptr<GridForm> form(forms::create<GridForm>());
  CountingGrid* grid = form->grid;
  grid->source_size = 100000;
  // (250 - 20) / 22 = 10.45 visible lines: a page load fetches 11 rows.
  grid->SetHeight(250);
  grid->SetHeaderHeight(20);
  grid->SetRowHeight(22);
  const double lines = grid->SfLines();
  ASSERT_NEAR(lines, 10.4545, 0.001);
  const int page = static_cast<int>(std::ceil(lines));
  form->move(100, 100);
  grid->LoadSf(0);
  ASSERT_EQ(grid->total_loadrec(), 11);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, 3000));
  QTest::qWait(100);

  // Entering the grid entered row 1: the rule decides whether that was due.
  int loaded = static_cast<int>(shown_ids(*grid).size());
  for (int press = 1; press <= 30; ++press) {
    SCOPED_TRACE("Page Down " + std::to_string(press));
    const int row = grid->ActiveRow();
    const int old_row = grid->qv_old_row;
    const int calls = grid->loadrec_calls[2];
    ASSERT_TRUE(xdotool("key Next"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->ActiveRow() != row; }, 3000));
    QTest::qWait(20);
    // The move went one screen down; the rule then asks for a page when less than a
    // screenful of rows lies beyond the new row and the user moved down.
    const int now = grid->ActiveRow();
    EXPECT_EQ(now, std::min(row + static_cast<int>(std::floor(lines)), loaded));
    const bool due = now + lines > loaded && now > old_row;
    EXPECT_EQ(grid->loadrec_calls[2] - calls, due ? page : 0) << "row " << now << " of " << loaded;
    loaded = static_cast<int>(shown_ids(*grid).size());
    EXPECT_EQ(tables::get(grid->qv_sfalias).number("ID"), now);
  }
  EXPECT_EQ(grid->loadrec_calls[1], 1);
  EXPECT_GT(loaded, 300);
  screenshot("grid_paged");

  // Drag the thumb to the end of the groove and let it go: the release is a move down the
  // list, so the next page comes when one is due.
  QScrollBar* bar = grid->verticalScrollBar();
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Vertical;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.subControls = QStyle::SC_All;
  const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
  const int row_before = grid->ActiveRow();
  mouse_to(bar->mapToGlobal(thumb.center()));
  QTest::qWait(50);
  ASSERT_TRUE(xdotool("mousedown 1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->qv_sb_row > 0; }, 3000));
  EXPECT_FALSE(grid->qv_restore_after_load);
  for (int y = thumb.center().y(); y <= groove.bottom() + 20; y += 10) {
    mouse_to(bar->mapToGlobal(QPoint(thumb.center().x(), y)));
    QTest::qWait(10);
  }
  QTest::qWait(50);
  EXPECT_EQ(bar->value(), bar->maximum());
  // The scrolling took the pointer along: the active row is the row now at its line.
  const int row = grid->ActiveRow();
  EXPECT_GT(row, row_before);
  EXPECT_EQ(static_cast<int>(tables::get(grid->qv_sfalias).number("ID")), row);
  const int calls = grid->loadrec_calls[2];
  const bool due = row + lines > loaded && row > grid->qv_old_row;
  EXPECT_TRUE(due) << "row " << row << " of " << loaded;
  ASSERT_TRUE(xdotool("mouseup 1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->qv_restore_after_load; }, 3000));
  QTest::qWait(50);
  EXPECT_EQ(grid->loadrec_calls[2] - calls, due ? page : 0);
  EXPECT_EQ(static_cast<int>(shown_ids(*grid).size()), loaded + (due ? page : 0));
  // The pointer stays where the page load put it (the scroll bar asked not to restore):
  // a page further down, within the rows loaded.
  EXPECT_EQ(grid->ActiveRow(), static_cast<int>(tables::get(grid->qv_sfalias).number("ID")));
  EXPECT_EQ(grid->ActiveRow(), std::min(row + page - 1, loaded + page));
  screenshot("grid_thumb_at_end");
  grid->Destroy();
}

}  // namespace
