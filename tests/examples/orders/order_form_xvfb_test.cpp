// The order form on a real X server, driven by real input (xdotool): the Tab walk, a
// click that the focus gate refuses, and the header's two pages turned by a click on a tab
// and by Ctrl+Tab. Screenshots go to the folder QV_SCREENSHOTS names, to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "examples/orders/order_form.h"
#include "platform/desktop/main_window.h"
#include "runtime/qvform/pages/tab_strip.h"
#include "tests/support/x_input.h"

namespace {

using x_input::click;
using x_input::key;
using x_input::screenshot;
using x_input::type;
using x_input::xdotool;

// Opens a fresh form for each test and sends it input through the X server. Such keys go to
// whichever window has the server's focus, not to a widget the test names, so the setup insists on
// an active window.
class OrdersOnX : public testing::Test {
 protected:
  void SetUp() override {
    form = forms::create<OrderForm>();
    form->move(40, 40);
    form->Show();
    form->activateWindow();
    // Activation is a request that the window system answers later. A failed wait stops the test
    // here, before its keys could go to another window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    QTest::qWait(100);
  }
  void TearDown() override {
    form->Release();
    // The deletion is flushed at once so that the old window is gone before the next test opens
    // its own at the same place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  OrderForm* form = nullptr;
};

TEST_F(OrdersOnX, TabWalksPastTheLabelTheDisabledAndTheHiddenField) {
  ASSERT_EQ(QApplication::focusWidget(), form->txtCustomer);
  // The 20 is xdotool's pause between keys in milliseconds.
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
  // The form opens on its first field, so the test can start from an empty customer without moving
  // the focus.
  ASSERT_EQ(QApplication::focusWidget(), form->txtCustomer);
  // The customer is empty, which its rule refuses.
  click(form->txtQuantity);
  EXPECT_EQ(QApplication::focusWidget(), form->txtCustomer);
  EXPECT_EQ(form->ActiveControl(), form->txtCustomer);
  // Validation runs in field order and stops at the first failure: the customer fails, so the date
  // behind it is not reached.
  EXPECT_EQ(form->txtDate->validations, 0) << "nothing after the invalid field was validated";
  xdotool({"type", "--delay", "20", "ACME"});
  // Every field before the quantity that has a rule must hold before the click is let through. The
  // customer is typed, and the date and the item are set directly because typing them is not the
  // point here.
  form->txtDate->SetValue(std::string("15/03/2026"));
  form->txtItem->SetValue(std::string("Bolts"));
  click(form->txtQuantity);
  EXPECT_EQ(QApplication::focusWidget(), form->txtQuantity)
      << "once the fields before it are valid the click goes through";
}

TEST_F(OrdersOnX, AClickInTheMainWindowLeavesTheFormAbove) {
  // At 900 by 700 from the corner the main window lies behind the form, which sits at 40,40, so a
  // raised main window would cover it.
  desktop::main_window().setGeometry(0, 0, 900, 700);
  desktop::main_window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop::main_window()));
  // As the program does it: the main window is on the screen before its forms.
  form->hide();
  form->Show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
  // Records the top-level window that a mouse press really reached. It returns false, so the press
  // still goes on to its target and has its usual effect.
  struct Catch : QObject {
    QWidget* hit = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override {
      // Qt may deliver the press to the native window object as well, which is not a widget. The
      // isWidgetType() test makes the cast valid.
      if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) hit = static_cast<QWidget*>(o)->window();
      return false;
    }
  } catcher;
  qApp->installEventFilter(&catcher);
  // A point near the lower right corner, chosen to lie outside the form. With the geometry asked
  // for, the corner is 899,699 and the click lands at 859,639.
  const QPoint empty = desktop::main_window().geometry().bottomRight() - QPoint(40, 60);
  xdotool({"mousemove", QString::number(empty.x()), QString::number(empty.y())});
  xdotool({"click", "1"});
  EXPECT_EQ(catcher.hit, &desktop::main_window());
  // Gives the window system time to restack the windows, in case the click raised the main window.
  QTest::qWait(300);
  // Cleared so that the last check can be met by the second click alone.
  catcher.hit = nullptr;
  click(form->lblDate);
  qApp->removeEventFilter(&catcher);
  EXPECT_EQ(catcher.hit, form) << "the main window covers the form";
  // The fixture does not own the main window, so its teardown would leave it on the screen for the
  // tests that follow.
  desktop::main_window().hide();
}

TEST_F(OrdersOnX, TheHeadersPagesByTabByAClickOnATabAndByCtrlTab) {
  CQVTab& frame = *form->pgfOrder;
  ASSERT_EQ(QApplication::focusWidget(), form->txtCustomer);
  type("ACME");
  key("Tab");
  key("Tab");
  ASSERT_EQ(QApplication::focusWidget(), form->txtDate);
  type("15/03/2026");
  // From the header page's last field on past the frame; the page stays.
  key("Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->txtItem);
  EXPECT_EQ(frame.ActivePage(), 1);
  key("shift+Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->txtDate) << "back into the frame at the page's last field";
  EXPECT_TRUE(frame.tabs().bold(0));
  screenshot("order_pages_header");

  // tab_rect() counts from 0, so this is the centre of the second tab, clicked with button 1. The
  // header was filled in above, so nothing there holds the focus back.
  click(&frame.tabs(), 1, frame.tabs().tab_rect(1).center());
  EXPECT_EQ(frame.ActivePage(), 2);
  EXPECT_TRUE(frame.tabs().bold(1));
  EXPECT_FALSE(frame.tabs().bold(0));
  EXPECT_EQ(QApplication::focusWidget(), form->txtDelivery) << "the delivery page's first field";
  screenshot("order_pages_delivery");
  // The delivery page's fields by the keyboard, and on past the frame after its last.
  key("Tab");
  EXPECT_EQ(form->ActiveControl(), form->opgPayment);
  key("Tab");
  EXPECT_EQ(form->ActiveControl(), form->chkPaid);
  key("space");
  EXPECT_EQ(form->chkPaid->isChecked(), true) << "the key reached the field";
  key("Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->cboShipTo);
  key("Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->edtRemarks);
  type("Back door");
  EXPECT_EQ(form->edtRemarks->toPlainText(), "Back door");
  key("Tab");
  EXPECT_EQ(QApplication::focusWidget(), form->txtItem);
  EXPECT_EQ(frame.ActivePage(), 2);

  // Going backwards enters the frame at the last field of the page in front, which is now the
  // delivery page and not the header.
  key("shift+Tab");
  ASSERT_EQ(QApplication::focusWidget(), form->edtRemarks);
  key("ctrl+Tab");
  EXPECT_EQ(frame.ActivePage(), 1) << "after the last page the first";
  EXPECT_TRUE(frame.tabs().bold(0));
  EXPECT_EQ(form->ActiveControl()->parent(), form->pagHeader) << "the focus follows the page";
  key("ctrl+Tab");
  EXPECT_EQ(frame.ActivePage(), 2);
  EXPECT_EQ(QApplication::focusWidget(), form->txtDelivery);
}

}  // namespace
