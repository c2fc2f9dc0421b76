// The order program's toolbar and customer list on a real X server, driven by real input
// (xdotool): a click on a toolbar button, and a customer dragged onto the order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <string>

#include "examples/orders/order_form.h"
#include "examples/orders/order_tools.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/menu_bar.h"
#include "runtime/qvform/lists/cqvlistbox.h"
#include "runtime/qvform/menus/qvfrmtoolbar.h"
#include "runtime/qvocx/qvtoolbutton.h"

namespace {

std::string point(QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); }

// Writes a picture of the screen when QV_SCREENSHOTS names a folder, to look at.
void screenshot(const char* name) {
  QTest::qWait(200);  // what changed is drawn first
  if (const char* dir = std::getenv("QV_SCREENSHOTS"))
    std::system(("import -window root " + std::string(dir) + "/" + name + ".png").c_str());
}

class OrderToolsOnX : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  }
};

TEST_F(OrderToolsOnX, AToolbarClickAndACustomerDraggedOntoTheOrder) {
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped(dialogs);
  desktop::main_window().setGeometry(20, 20, 900, 560);
  desktop::main_window().show();
  OrderForm* form = forms::create<OrderForm>();
  QVFrmToolBar* toolbar = make_order_toolbar(*form);
  make_order_menu(*form);
  accept_customer_drops(*form);
  form->move(60, 130);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
  form->txtCustomer->SetValue(std::string("ACME"));  // an order that Save accepts
  form->txtDate->SetValue(std::string("15/03/2026"));

  // The save button of the toolbar.
  auto* save = dynamic_cast<qvtoolbutton*>(toolbar->member("btnsave"));
  ASSERT_NE(save, nullptr);
  const QPoint on_save = save->mapToGlobal(QPoint(11, 11));
  ASSERT_EQ(std::system(("xdotool mousemove " + point(on_save - QPoint(3, 0)) + " mousemove " + point(on_save) +
                         " sleep 0.1 click 1")
                            .c_str()),
            0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->actions.empty(); }, 3000));
  EXPECT_EQ(form->actions, (std::vector<std::string>{"toolbar SAVE", "Save"}));

  // The customer list beside the order; Moreno dragged onto the customer field.
  ASSERT_TRUE(desktop::choose_popup_bar("popCustomers", 1));
  auto* customers = dynamic_cast<QVForm*>(desktop::find_form("frmCustomers"));
  ASSERT_NE(customers, nullptr);
  customers->move(520, 130);
  customers->Show();
  customers->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(customers, 5000));
  QTest::qWait(300);
  CQvListBox* list = customer_list_of(*customers);
  const int moreno = list->find(std::string("C002"));
  ASSERT_GT(moreno, 0);
  const QPoint from = list->viewport()->mapToGlobal(list->visualItemRect(list->topLevelItem(moreno - 1)).center());
  const QPoint to = form->txtCustomer->mapToGlobal(form->txtCustomer->rect().center());
  screenshot("orders_with_customers");
  // The drag runs a loop of its own until the button is let go: the moves come from a
  // process beside the test.
  std::string moves = "xdotool mousemove " + point(from) + " sleep 0.2 mousedown 1 sleep 0.1";
  for (int step = 1; step <= 12; ++step) moves += " sleep 0.05 mousemove " + point(from + (to - from) * step / 12);
  moves += " sleep 0.3 mouseup 1";
  ASSERT_EQ(std::system(("(" + moves + ") &").c_str()), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->txtCustomer->text() == "C002"; }, 5000));
  screenshot("orders_customer_dropped");
  delete customers;
  delete toolbar;
  delete form;
  desktop::restore_default_menu_bar();
}

}  // namespace
