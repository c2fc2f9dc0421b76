// The order form's grids over the example's database: the order's lines in a transaction
// grid with its insertion row, and the customer's earlier orders sorted by their headers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <span>

#include "examples/orders/order_data.h"
#include "examples/orders/order_form.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/menu_bar.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/entry/cqvtextboxsf.h"
#include "tests/examples/orders/order_test_form.h"
#include "tests/support/work_dir.h"

namespace {

// A number as the grid shows it, with the decimal point in force.
std::string shown(std::string number) {
  // Each point is replaced, which suits numbers written without group separators: with a comma in
  // force "27.00" becomes "27,00".
  std::replace(number.begin(), number.end(), '.', values::decimal_point());
  return number;
}

class OrderGrids : public testing::Test {
 protected:
  void SetUp() override {
    form = order_testing::open_order_form(dir.path());
    form->Show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
  }
  void TearDown() override { order_testing::close_order_form(form); }
  // The texts of a grid's column, row by row as the grid shows them.
  static std::vector<std::string> column(const QTableView& grid, int c) {
    // The column is counted from 0 as the model does, unlike ActivateCell(), which counts from 1.
    // Texts are trimmed so that padding does not matter in the comparisons.
    std::vector<std::string> out;
    const QAbstractItemModel* m = grid.model();
    for (int r = 0; r < m->rowCount(); ++r)
      out.push_back(values::alltrim(m->data(m->index(r, c)).toString().toStdString()));
    return out;
  }
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The key goes to the focused widget, because the grid's cells hold their own editors and the
    // focus moves between them.
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
  }
  // Into the lines grid, and with Ctrl+End onto its last row, as the user goes there.
  void to_insertion_row() {
    form->grdLines->SetFocus();
    key(Qt::Key_End, Qt::ControlModifier);
  }

  // Members are destroyed in reverse order: the directory comes first so that it outlasts the
  // rest, and the dialogs come before the guard that refers to them.
  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  QPointer<OrderForm> form;
};

TEST_F(OrderGrids, TheLinesOfTheOrderAreLoadedWithTheInsertionRowLast) {
  EXPECT_EQ(column(*form->grdLines, 0), (std::vector<std::string>{"Bolts M8", "Nuts M8", "Anchors", ""}));
  // The fourth column is the line's amount. The insertion row already counts as a row and shows
  // zero.
  EXPECT_EQ(column(*form->grdLines, 3), (std::vector<std::string>{shown("27.00"), shown("10.50"), shown("38.00"), shown("0.00")}));
  EXPECT_FALSE(form->grdLines->qv_allowclicksort) << "the lines are not sortable";
  to_insertion_row();
  EXPECT_EQ(form->grdLines->ActiveRow(), 4);
  EXPECT_EQ(form->qv_mode, "INS");
}

TEST_F(OrderGrids, ALineTypedOnTheInsertionRowIsKeptBySaveAndStored) {
  to_insertion_row();
  ASSERT_EQ(form->qv_mode, "INS");
  // A "\t" entry is pressed as the Tab key and the others are typed, which fills the item, the
  // quantity and the price in turn.
  for (const char* text : {"Hooks", "\t", "25", "\t", "1.20"}) {
    if (std::string(text) == "\t")
      key(Qt::Key_Tab);
    else
      QTest::keyClicks(QApplication::focusWidget(), text);
  }
  // The focus is still in the price cell, so Save has to take over the value being edited as well
  // as the row.
  QTest::mouseClick(form->cmdSave, Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown().empty()) << "saving asks nothing";
  EXPECT_EQ(column(*form->grdLines, 0), (std::vector<std::string>{"Bolts M8", "Nuts M8", "Anchors", "Hooks", ""}));
  // 25 at 1.20 gives 30.00.
  EXPECT_EQ(column(*form->grdLines, 3)[3], shown("30.00"));
  EXPECT_EQ(form->grdLines->ActiveRow(), 5) << "on the new insertion row";
  const std::vector<StoredLine> stored = stored_lines("1004");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[3].item, "Hooks");
  EXPECT_EQ(stored[3].quantity, 25);
  EXPECT_EQ(stored[3].price, 1.2);
  const OrderDocument printed = form->document();
  ASSERT_EQ(printed.lines.size(), 4u) << "the printed order takes the grid's lines";
  EXPECT_EQ(printed.lines[3].item, "Hooks");
}

TEST_F(OrderGrids, TheQuantityAndPriceCellsTakeOnlyWhatTheirMasksHold) {
  to_insertion_row();
  QTest::keyClicks(QApplication::focusWidget(), "Washers");
  struct Case {
    const char* typed;
    const char* shown;  // as typed: the point "." is taken whatever the one in force
    double stored;
  };
  // The cases run in this order on one cell, and the third depends on the second: "abc" enters
  // nothing, so the 25 from "2x5" is still there. Of nine digits the mask holds eight.
  const Case quantities[] = {{"123456789", "12345678", 12345678},
                             {"2x5", "25", 25},
                             {"abc", "25", 25},  // nothing of it enters: the value stays
                             {"1.5", "15", 15}};
  // The whole part holds seven digits, so in "12345678.5" the 8 is dropped and the point and the 5
  // still enter. A third decimal is dropped too, so "3.456" becomes "3.45".
  const Case prices[] = {
      {"12345678.5", "1234567.5", 1234567.5}, {"1.2", "1.2", 1.2}, {"3.456", "3.45", 3.45}, {"x7", "7", 7}};
  // The table behind the grid. number() reads its current row, which stays the insertion row as
  // long as the test moves only between columns.
  tables::Table& temp = tables::get(form->grdLines->qv_sfalias);
  for (int column : {2, 3}) {
    for (const Case& c : column == 2 ? std::span<const Case>(quantities) : std::span<const Case>(prices)) {
      form->grdLines->ActivateCell(4, column);
      auto* cell = dynamic_cast<CQVTextBoxSf*>(QApplication::focusWidget());
      ASSERT_NE(cell, nullptr) << "a text-box cell in column " << column;
      // With the old text selected the first accepted key replaces it. A refused key leaves both
      // text and selection alone.
      cell->selectAll();
      QTest::keyClicks(cell, c.typed);
      EXPECT_EQ(cell->Text(), c.shown) << c.typed;
      form->grdLines->ActivateCell(4, 1);  // leaving the cell gives its value to the row
      EXPECT_DOUBLE_EQ(temp.number(column == 2 ? "QTY" : "PRICE"), c.stored) << c.typed;
    }
  }
  form->grdLines->ActivateCell(4, 3);
  EXPECT_EQ(dynamic_cast<CQVTextBoxSf*>(QApplication::focusWidget())->Text(), shown("7.00"))
      << "a price given to the cell shows its two decimals";
  QTest::mouseClick(form->cmdSave, Qt::LeftButton);
  const std::vector<StoredLine> stored = stored_lines("1004");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[3].item, "Washers");
  // The last case of each list is what remains in the row: 15 at 7, hence the amount 105.00 below.
  EXPECT_EQ(stored[3].quantity, 15);
  EXPECT_EQ(stored[3].price, 7);
  EXPECT_EQ(column(*form->grdLines, 3)[3], shown("105.00"));
}

TEST_F(OrderGrids, LeavingATypedInsertionRowAsksAndNoKeepsIt) {
  to_insertion_row();
  QTest::keyClicks(QApplication::focusWidget(), "Hooks");
  // The answer is queued before the key, because the question is raised and answered while that
  // key is being handled.
  dialogs.answer(desktop::box::kAnswerNo);
  key(Qt::Key_Up);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, CQvSubTrn::DiscardQuestion());
  EXPECT_EQ(form->grdLines->ActiveRow(), 4);
  dialogs.answer(desktop::box::kAnswerYes);
  // The same key again, now answered with yes: the typed row is thrown away and the move to row 3
  // goes through.
  key(Qt::Key_Up);
  EXPECT_EQ(form->grdLines->ActiveRow(), 3);
  EXPECT_EQ(column(*form->grdLines, 0).back(), "") << "discarded";
  // Neither answer wrote to the database, which still has the three lines it started with.
  EXPECT_EQ(stored_lines("1004").size(), 3u);
}

TEST_F(OrderGrids, TheCustomersEarlierOrdersSortByTheirHeadersBothWays) {
  const QTableView& grid = *form->grdOrders;
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"1001", "1003"})) << "the order on the form left out";
  QHeaderView* header = form->grdOrders->horizontalHeader();
  // Clicks 5 pixels inside the section's left edge, at half height. The position is asked for at
  // each click, so it follows the header's present layout.
  const auto click = [header](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  };
  // The first click on a header sorts ascending and the second turns the order round.
  click(2);
  EXPECT_EQ(column(grid, 2), (std::vector<std::string>{shown("34.00"), shown("76.00")}));
  click(2);
  EXPECT_EQ(column(grid, 2), (std::vector<std::string>{shown("76.00"), shown("34.00")}));
  click(0);
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"1001", "1003"}))
      << "after a descending click the next one ascends, on any header";
}

}  // namespace
