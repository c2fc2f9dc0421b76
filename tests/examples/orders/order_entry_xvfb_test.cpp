// The order form's entry fields on a real X server with real input (xdotool): the calendar
// on a right-click of the date, a delivery that cannot be left while its day does not
// exist, the way of payment and the paid box by clicks. Screenshots go to the folder
// QV_SCREENSHOTS names, to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "examples/orders/order_form.h"
#include "platform/desktop/wait_message.h"
#include "platform/names/variables.h"
#include "platform/values/values.h"
#include "runtime/qvform/pages/tab_strip.h"
#include "runtime/qvform/popups/qvcalendar.h"
#include "startup/ground/shared.h"
#include "tests/support/x_input.h"

namespace {

using x_input::click;
using x_input::key;
using x_input::screenshot;
using x_input::type;

qvCalendar* shown_calendar() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<qvCalendar*>(w); c != nullptr && c->isVisible() && !c->Released()) return c;
  return nullptr;
}

class OrderEntryOnX : public testing::Test {
 protected:
  void SetUp() override {
    if (!x_input::on_x_server()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    values::set_date_format("BRITISH");
    shared().qv_msgl = "eng";  // as the order program speaks
    form = forms::create<OrderForm>();
    form->move(40, 40);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    QTest::qWait(100);
  }
  void TearDown() override {
    if (form != nullptr) form->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    desktop::clear_wait_message();
  }
  // The fields before the ones under test, valid.
  void fill_the_order() {
    form->txtCustomer->SetValue(std::string("ACME"));
    form->txtDate->SetValue(std::string("15/03/2026"));
    form->txtItem->SetValue(std::string("Bolts"));
    form->txtQuantity->SetValue(std::string("12"));
  }
  // A click on the delivery page's tab: the page's first field takes the focus.
  void to_delivery_page() {
    TabStrip& tabs = form->pgfOrder->tabs();
    click(&tabs, 1, tabs.tab_rect(1).center());
    ASSERT_EQ(form->pgfOrder->ActivePage(), 2);
  }
  OrderForm* form = nullptr;
};

}  // namespace

TEST_F(OrderEntryOnX, ARightClickOnTheDateOpensTheCalendarAndADayClickedIsTheDate) {
  fill_the_order();
  form->txtDate->LoadObj(2);
  bool seen = false;
  // The calendar is modal: what the user does in it runs from inside its wait.
  QTimer::singleShot(600, [&] {
    qvCalendar* c = shown_calendar();
    ASSERT_NE(c, nullptr);
    seen = true;
    EXPECT_EQ(c->size(), QSize(210, 171));
    EXPECT_EQ(c->qvdatetb->text(), "March");
    screenshot("order_calendar");
    click(c->qvdmonthup);  // April 2026 begins on a Wednesday: the grid from 29 March
    EXPECT_EQ(c->qvdatetb->text(), "April");
    click(c->days[10]);  // 8 April
  });
  click(form->txtDate, 3);
  EXPECT_TRUE(seen);
  EXPECT_EQ(shown_calendar(), nullptr);
  EXPECT_EQ(form->txtDate->Text(), "08/04/2026");
  EXPECT_TRUE(form->txtDate->qv_ctrl_modif);
  EXPECT_TRUE(form->qv_is_updated);
}

TEST_F(OrderEntryOnX, ADeliveryOnADayThatDoesNotExistKeepsTheFocusAndSaysSo) {
  fill_the_order();
  to_delivery_page();
  ASSERT_EQ(form->ActiveControl(), form->txtDelivery);
  key("Home");
  type("310220261030");
  EXPECT_EQ(form->txtDelivery->Text(), "31/02/2026 10:30");
  key("Tab");
  EXPECT_EQ(form->ActiveControl(), form->txtDelivery);
  EXPECT_EQ(QApplication::focusWidget(), form->txtDelivery);
  EXPECT_EQ(desktop::wait_message(), std::optional<std::string>("Invalid DateTime"));
  EXPECT_EQ(names::variable_value("m_delivery"), names::Value(values::DateTime{})) << "nothing taken";
  screenshot("order_invalid_datetime");
  key("Home");
  type("28");
  key("Tab");
  EXPECT_EQ(form->ActiveControl(), form->opgPayment);
  EXPECT_EQ(names::variable_value("m_delivery"), names::Value(values::DateTime{{2026, 2, 28}, 10, 30, 0}));
}

TEST_F(OrderEntryOnX, ThePaymentAndThePaidBoxTakeClicks) {
  fill_the_order();
  form->opgPayment->LoadObj(2);
  form->chkPaid->LoadObj(2);
  to_delivery_page();
  EXPECT_EQ(form->opgPayment->Buttons(1)->y(), 12);
  EXPECT_EQ(form->opgPayment->Buttons(3)->y(), 76);
  click(form->opgPayment->Buttons(3));
  EXPECT_EQ(form->ActiveControl(), form->opgPayment) << "through the form's gate";
  EXPECT_EQ(forms::to_int(form->opgPayment->Value()), 3);
  EXPECT_EQ(names::variable_value("m_payment"), names::Value(std::string("T")));
  EXPECT_TRUE(form->opgPayment->qv_ctrl_modif);
  click(form->chkPaid, 1, QPoint(8, form->chkPaid->height() / 2));
  EXPECT_EQ(names::variable_value("m_paid"), names::Value(std::string("S")));
  EXPECT_TRUE(form->chkPaid->qv_ctrl_modif);
  screenshot("order_entry");
}
