// The order form on a real X server, driven by real input (xdotool): the Tab walk and a
// click that the focus gate refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "examples/orders/order_form.h"
#include "platform/desktop/main_window.h"
#include "tests/support/x_input.h"

namespace {

using x_input::click;
using x_input::key;
using x_input::xdotool;

class OrdersOnX : public testing::Test {
 protected:
  void SetUp() override {
    form = forms::create<OrderForm>();
    form->move(40, 40);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    QTest::qWait(100);
  }
  void TearDown() override {
    form->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  OrderForm* form = nullptr;
};

TEST_F(OrdersOnX, TabWalksPastTheLabelTheDisabledAndTheHiddenField) {
  ASSERT_EQ(QApplication::focusWidget(), form->txtCustomer);
  xdotool({"type", "--delay", "20", "ACME"});
  EXPECT_EQ(form->txtCustomer->text(), "ACME");
  key("Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->cmdCustomer);
  key("Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->txtDate);
  xdotool({"type", "--delay", "20", "15/03/2026"});
  key("Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->txtItem);
  EXPECT_EQ(form->ActiveControl(), form->txtItem);
  EXPECT_EQ(form->txtReference->validations, 1) << "the disabled field was passed and validated";
  key("shift+Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->txtDate) << "backwards past the hidden and the disabled field";
}

TEST_F(OrdersOnX, AClickOnALaterFieldWhileAnEarlierIsInvalidLeavesTheFocusOnIt) {
  ASSERT_EQ(QApplication::focusWidget(), form->txtCustomer);
  // The customer is empty, which its rule refuses.
  click(form->txtQuantity);
  EXPECT_EQ(QApplication::focusWidget(), form->txtCustomer);
  EXPECT_EQ(form->ActiveControl(), form->txtCustomer);
  EXPECT_EQ(form->txtDate->validations, 0) << "nothing after the invalid field was validated";
  xdotool({"type", "--delay", "20", "ACME"});
  form->txtDate->SetValue(std::string("15/03/2026"));
  form->txtItem->SetValue(std::string("Bolts"));
  click(form->txtQuantity);
  EXPECT_EQ(QApplication::focusWidget(), form->txtQuantity)
      << "once the fields before it are valid the click goes through";
}

TEST_F(OrdersOnX, AClickInTheMainWindowLeavesTheFormAbove) {
  desktop::main_window().setGeometry(0, 0, 900, 700);
  desktop::main_window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop::main_window()));
  // As the program does it: the main window is on the screen before its forms.
  form->hide();
  form->Show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
  struct Catch : QObject {
    QWidget* hit = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) hit = static_cast<QWidget*>(o)->window();
      return false;
    }
  } catcher;
  qApp->installEventFilter(&catcher);
  const QPoint empty = desktop::main_window().geometry().bottomRight() - QPoint(40, 60);
  xdotool({"mousemove", QString::number(empty.x()), QString::number(empty.y())});
  xdotool({"click", "1"});
  EXPECT_EQ(catcher.hit, &desktop::main_window());
  QTest::qWait(300);
  catcher.hit = nullptr;
  click(form->lblDate);
  qApp->removeEventFilter(&catcher);
  EXPECT_EQ(catcher.hit, form) << "the main window covers the form";
  desktop::main_window().hide();
}

}  // namespace
