/*
 * Checks the two delivery-page fields that write to named variables: the ship-to list, read from a
 * customer table, and the remarks box with its limited width. The fixture points an environment
 * variable at a table in the test's own directory before it creates the form. Each test brings the
 * delivery page to the front, edits a field, moves the focus away and then reads the variable.
 */
#include "examples/orders/order_lists.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "examples/orders/order_form.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/menu_bar.h"
#include "platform/names/variables.h"
#include "tests/support/work_dir.h"

namespace {

class OrderLists : public testing::Test {
 protected:
  void SetUp() override {
    desktop::empty_menu_bar();
    // Set before the form is created, so that its lists find this path when they are built.
    setenv("ORDERS_CUSTOMERS", (dir / "customers.dbf").c_str(), 1);
    form = forms::create<OrderForm>();
    form->Show();
    QApplication::setActiveWindow(form);
  }
  void TearDown() override {
    if (form) form->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    desktop::empty_menu_bar();
    unsetenv("ORDERS_CUSTOMERS");
  }
  // A header whose fields are valid, and the delivery page, where the lists are, in front.
  void to_delivery_page() {
    // The header must be valid first, since a failing field there would keep the focus from the
    // delivery page.
    form->txtCustomer->SetValue(std::string("ACME"));
    form->txtDate->SetValue(std::string("15/03/2026"));
    form->pgfOrder->SetActivePage(2);
  }
  testing_support::WorkDir dir;
  QPointer<OrderForm> form;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(OrderLists, TheShipToListHoldsTheCustomersByNameAndFillsItsVariable) {
  ShipToCombo& combo = *form->cboShipTo;
  ASSERT_EQ(combo.ListCount(), 4);
  const std::vector<std::string> items{combo.List(1), combo.List(2), combo.List(3), combo.List(4)};
  // The order is by name and not by code: Lakeside, C003, stands before Northwind, C002. The "-"
  // entry takes position 1.
  EXPECT_EQ(items, (std::vector<std::string>{"-", "C001-Alfalfa Farms", "C003-Lakeside Grocers",
                                             "C002-Northwind Traders"}));
  EXPECT_EQ(combo.GetText(2), "Alfalfa Farms");
  to_delivery_page();
  combo.SetFocus();
  ASSERT_EQ(form->ActiveControl(), &combo);
  // Two steps down pass the "-" entry and stop on item 2, whose code C001 is what the variable
  // receives.
  QTest::keyClick(&combo, Qt::Key_Down);
  QTest::keyClick(&combo, Qt::Key_Down);
  form->edtRemarks->SetFocus();
  EXPECT_EQ(names::variable_value("m_shipto"), names::Value(std::string("C001")));
}

TEST_F(OrderLists, RemarksKeepWhatTheirWidthHolds) {
  RemarksBox& remarks = *form->edtRemarks;
  to_delivery_page();
  remarks.SetFocus();
  ASSERT_EQ(form->ActiveControl(), &remarks);
  // One paste of 100000 characters tests the limit on text that arrives in bulk rather than key by
  // key.
  QApplication::clipboard()->setText(QString(100000, QChar('r')));
  QTest::keyClick(&remarks, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(remarks.toPlainText().size(), 254);
  form->cboShipTo->SetFocus();
  EXPECT_EQ(std::get<std::string>(names::variable_value("m_remarks")).size(), 254u);
}

}  // namespace
