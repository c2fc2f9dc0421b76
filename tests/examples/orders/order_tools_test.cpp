// What the order program adds around its form: the toolbar's handler, the menu model's
// pads, the customer list and a customer dropped on the order.
#include "examples/orders/order_tools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "examples/orders/order_form.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/menu_bar.h"
#include "runtime/qvform/lists/cqvlistbox.h"
#include "runtime/qvform/menus/qvfrmtoolbar.h"
#include "runtime/qvocx/qvsense.h"
#include "runtime/qvocx/qvtoolbutton.h"

namespace {

// Opens a new order form for each test and clears up what the test built around it; the toolbar
// and the customer list may be absent.
class OrderTools : public testing::Test {
 protected:
  void SetUp() override {
    desktop::restore_default_menu_bar();
    form = forms::create<OrderForm>();
    form->Show();
  }
  void TearDown() override {
    // The toolbar and the customer list go before the form they serve. Deleting a null toolbar
    // does nothing, so tests that make none need no check.
    delete toolbar;
    if (QWidget* list = desktop::find_form("frmCustomers")) delete list;
    delete form;
    desktop::restore_default_menu_bar();
    QApplication::processEvents();
  }

  desktop::ScriptedDialogs dialogs;
  // Declared after dialogs, so it is destroyed first, while they still exist.
  desktop::ScopedDialogs scoped{dialogs};
  OrderForm* form = nullptr;
  QVFrmToolBar* toolbar = nullptr;
};

TEST_F(OrderTools, AToolbarClickRunsTheProgramsHandlerOnTheOrder) {
  toolbar = make_order_toolbar(*form);
  EXPECT_EQ(toolbar->member_names(),
            (std::vector<std::string>{"btnnew", "btnsave", "btndelete", "sepPrint", "btnprint", "btnmail"}));
  auto* save = dynamic_cast<qvtoolbutton*>(toolbar->member("btnsave"));
  ASSERT_NE(save, nullptr);
  // The click goes to the button's sense widget, not to the button itself. The handler logs the
  // toolbar action first and the outcome of the save after it.
  QTest::mouseClick(save->sense(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form->actions, (std::vector<std::string>{"toolbar SAVE", "Save refused"})) << "the order has no customer";
  form->actions.clear();
  form->txtCustomer->SetValue(std::string("ACME"));
  form->txtDate->SetValue(std::string("15/03/2026"));
  QTest::mouseClick(save->sense(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form->actions, (std::vector<std::string>{"toolbar SAVE", "Save"}));
}

TEST_F(OrderTools, TheMenuModelAddsTheEditingItemsAndTheCustomerList) {
  // The pads already there are counted first; pad_at counts from 1, so the new ones are own + 1
  // and own + 2.
  const int own = desktop::pad_count();
  make_order_menu(*form);
  ASSERT_EQ(desktop::pad_count(), own + 2);
  EXPECT_EQ(desktop::pad_at(own + 1), "padEdit");
  EXPECT_EQ(desktop::pad_at(own + 2), "padCustomers");
  ASSERT_EQ(desktop::popup_bars("popEdit")->size(), 5u);
  ASSERT_TRUE(desktop::choose_popup_bar("popCustomers", 1));
  auto* customers = dynamic_cast<QVForm*>(desktop::find_form("frmCustomers"));
  ASSERT_NE(customers, nullptr);
  CQvListBox* list = customer_list_of(*customers);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->listcount, 4);
  EXPECT_EQ(list->GetText(1), "Alvarez y Cia.");  // sorted by name
  EXPECT_EQ(list->GetNValue(2, 0), names::Value(std::string("C004")));
  EXPECT_TRUE(list->dndsource);
  // GetText counts rows from 1 and topLevelItem from 0, so this is the icon of the row whose text
  // was read as row 1.
  EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
}

TEST_F(OrderTools, ACustomerDroppedOnTheOrderBecomesItsCustomer) {
  accept_customer_drops(*form);
  QMimeData data;
  // Two codes, one to a line: the first becomes the customer, and the second leaves no trace in
  // the field or the actions.
  data.setText("C002\nC003\n");
  const QPointF at = form->txtCustomer->rect().center();
  // The enter event comes first, as in a real drag, where Qt offers the drop to a widget that
  // accepted it. sendEvent returns after delivery, so the results can be read at once.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(form->txtCustomer, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(form->txtCustomer, &drop);
  EXPECT_EQ(form->txtCustomer->text().toStdString(), "C002");
  EXPECT_EQ(form->actions, (std::vector<std::string>{"customer dropped C002"}));
}

}  // namespace
