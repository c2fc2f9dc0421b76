// The order's lines grid on a real X server with real input (xdotool): a line typed into
// the insertion row, Tab and Enter between its cells, letters refused by the quantity and
// the price, Save keeping the line. Screenshots go to the folder QV_SCREENSHOTS names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "examples/orders/order_data.h"
#include "examples/orders/order_form.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/menu_bar.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/entry/cqvtextboxsf.h"
#include "startup/ground/shared.h"
#include "tests/examples/orders/order_test_form.h"
#include "tests/support/work_dir.h"
#include "tests/support/x_input.h"

namespace {

using x_input::key;
using x_input::type;

class OrderLinesOnX : public testing::Test {
 protected:
  void SetUp() override {
    if (!x_input::on_x_server()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    values::set_date_format("BRITISH");
    shared().qv_msgl = "eng";
    form = order_testing::open_order_form(dir.path());
    form->move(40, 40);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.data(), 5000));
    QTest::qWait(100);
  }
  void TearDown() override { order_testing::close_order_form(form); }
  // The cell that holds the keyboard's focus, when it is a text-box cell of the lines.
  CQVTextBoxSf* cell() const { return dynamic_cast<CQVTextBoxSf*>(QApplication::focusWidget()); }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  QPointer<OrderForm> form;
};

}  // namespace

TEST_F(OrderLinesOnX, ALineTypedIntoTheInsertionRowIsAddedAndStored) {
  form->grdLines->SetFocus();
  ASSERT_TRUE(key("ctrl+End"));
  ASSERT_EQ(form->grdLines->ActiveRow(), 4) << "the insertion row";
  ASSERT_EQ(form->qv_mode, "INS");
  type("Hooks");
  key("Tab");
  ASSERT_NE(cell(), nullptr) << "the quantity is a text-box cell";
  EXPECT_EQ(form->grdLines->ActiveColumn(), 2);
  type("2x5");
  EXPECT_EQ(cell()->Text(), "25") << "a letter does not enter the quantity";
  key("Return");
  ASSERT_NE(cell(), nullptr) << "Enter moves on to the price";
  EXPECT_EQ(form->grdLines->ActiveColumn(), 3);
  type("1.2x55");
  EXPECT_EQ(cell()->Text(), "1.25") << "two decimals, no letter";
  x_input::screenshot("order_lines_editing");
  key("shift+Tab");
  EXPECT_EQ(form->grdLines->ActiveColumn(), 2);
  tables::Table& temp = tables::get(form->grdLines->qv_sfalias);
  EXPECT_EQ(temp.number("QTY"), 25) << "the row holds both cells' values";
  EXPECT_EQ(temp.number("PRICE"), 1.25);

  x_input::click(form->cmdSave);
  EXPECT_TRUE(dialogs.shown().empty()) << "saving asks nothing";
  EXPECT_EQ(form->grdLines->ActiveRow(), 5) << "a new insertion row after the kept line";
  const std::vector<StoredLine> stored = stored_lines("1004");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[3].item, "Hooks");
  EXPECT_EQ(stored[3].quantity, 25);
  EXPECT_EQ(stored[3].price, 1.25);
  x_input::screenshot("order_lines_saved");
}
