/*
 * Drives the order form inside the test process with Qt's synthetic key events and direct calls,
 * without a real input device. The fixture puts a "host" pad on the system menu bar and then opens
 * a form, which adds its own pads behind it. Menu choices, Save and database errors leave their
 * names in form->actions, so the tests compare that log with the sequence they expect. The menu
 * bar and shared() outlive a test, which is why the fixture empties what it touched before and
 * after.
 */
#include "examples/orders/order_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "datastore/protocol.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/menu_bar.h"
#include "runtime/qvform/form/error_object.h"
#include "runtime/qvform/pages/tab_strip.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"

namespace {

using Actions = std::vector<std::string>;

class Orders : public testing::Test {
 protected:
  void SetUp() override {
    desktop::empty_menu_bar();
    // This pad stands for a menu that was there before the form. It takes position 1, so the
    // form's two pads are found at 2 and 3, and it must be what remains once the form is released.
    desktop::define_pad({.name = "host", .prompt = "Host", .popup = "hostpup"});
    form = forms::create<OrderForm>();
    form->Show();
    QApplication::setActiveWindow(form);
  }
  void TearDown() override {
    // The QPointer turns null when the form is destroyed, so a test may release the form and flush
    // its deletion itself before teardown.
    if (form) form->Release();
    // No event loop runs here to carry out deferred deletions, so they are delivered by hand. The
    // form has to be gone before the menu bar is emptied.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    desktop::empty_menu_bar();
    shared().qvcserh.clear();
  }
  QPointer<OrderForm> form;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(Orders, ThePadsAreBuiltOnTheSystemMenuBarAndChosenThere) {
  ASSERT_EQ(desktop::pad_count(), 3);
  // pad_at() counts from 1 while menu_pads() is a vector counted from 0: pad_at(2) and
  // menu_pads()[1] are the same pad.
  EXPECT_EQ(desktop::pad_at(2), "QVPad10011001");
  EXPECT_EQ(desktop::pad_at(3), "QVPad10011002");
  EXPECT_EQ(desktop::menu_pads()[1].popup, "QVpopup10011001");
  EXPECT_EQ(desktop::menu_pads()[1].prompt, "Order");
  ASSERT_EQ(desktop::menu_pads()[1].bars.size(), 4u);
  EXPECT_EQ(desktop::menu_pads()[1].bars[2].prompt, "Print...");
  EXPECT_EQ(desktop::menu_pads()[2].bars[0].prompt, "Insert");

  EXPECT_TRUE(desktop::choose_bar("QVPad10011001", 1));
  EXPECT_EQ(form->actions, (Actions{"DoNext"}));
  form->actions.clear();
  // choose_bar() reports that the bar was found and chosen, not that its action ran: it returns
  // true here although the log stays empty.
  EXPECT_TRUE(desktop::choose_bar("QVPad10011001", 2));
  EXPECT_TRUE(form->actions.empty()) << "Save is a bar of level 2";
  // Raising the level makes the same bar reach the save, which now logs a refusal where it logged
  // nothing before.
  form->qv_curr_level = 2;
  EXPECT_TRUE(desktop::choose_bar("QVPad10011001", 2));
  EXPECT_EQ(form->actions, (Actions{"Save refused"})) << "the order has no customer yet";
  form->actions.clear();
  form->txtCustomer->SetValue(std::string("ACME"));
  form->txtDate->SetValue(std::string("15/03/2026"));
  EXPECT_TRUE(desktop::choose_bar("QVPad10011001", 2));
  EXPECT_EQ(form->actions, (Actions{"Save"}));
  EXPECT_TRUE(desktop::choose_bar("QVPad10011002", 1));
  EXPECT_EQ(form->qv_mode, "INS");
  // The pad's name is given in lower case on purpose: the lookup ignores case.
  EXPECT_TRUE(desktop::choose_bar("qvpad10011002", 2));
  EXPECT_EQ(form->qv_mode, "UPD");
}

TEST_F(Orders, AChoiceRunsTheFormThatDefinedThePadAndReleasingPutsTheBarBack) {
  OrderForm* other = forms::create<OrderForm>();
  other->Show();
  QApplication::setActiveWindow(other);
  // With the second form active and its pads installed, its release has something to undo; without
  // this check the test could pass on a form that never took over.
  ASSERT_EQ(forms::active_form(), other);
  other->Release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(desktop::pad_count(), 3) << "the other form put back the bar it found: this form's";
  EXPECT_TRUE(desktop::choose_bar("QVPad10011001", 1));
  EXPECT_EQ(form->actions, (Actions{"DoNext"}));
  form->Release();
  EXPECT_EQ(desktop::pad_count(), 1);
  EXPECT_EQ(desktop::pad_at(1), "host");
}

TEST_F(Orders, TheStatementProtocolsHookReachesTheFormsErrorEvent) {
  // The hook below is text, so the form needs a registered name that the text can refer to.
  register_error_object("oform", *form);
  SharedVars& v = shared();
  v.qvcserh = "oform.ErrorHandler('OnDbError')";
  // These are set before the call because the hook copies them into the form before its event
  // runs.
  v.qv_ope = "INSERT";
  v.qv_etb = "ORDERS";
  Qv_odbc_mrc(0, {.connid = 0});
  EXPECT_EQ(form->actions, (Actions{"OnDbError 0"}));
  EXPECT_EQ(form->qv_ope, "INSERT") << "copied in";
  EXPECT_EQ(form->qv_etb, "ORDERS");
  // The event sets qv_eop: 1 repeats a lock, anything else goes on.
  form->actions.clear();
  // Declaring the name again replaces the form's own handler, so this call changes the form's
  // members and nothing is logged.
  form->methods().declare("OnDbError", [this](const std::vector<forms::Variant>&) {
    form->qv_eop = 1;
    form->qv_etb = "LINES";
    return forms::Variant{};
  });
  Qv_odbc_mrc(0, {.connid = 0});
  EXPECT_EQ(v.qv_eop, 1) << "copied out";
  EXPECT_EQ(v.qv_etb, "LINES");
  form->Release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The previous call left 1 here. Starting again from 0 shows whether the replaced handler still
  // runs, since it would set 1 once more.
  v.qv_eop = 0;
  Qv_odbc_mrc(0, {.connid = 0});
  EXPECT_EQ(v.qv_eop, 0) << "a form that is gone is no longer called";
}

TEST_F(Orders, TheHeaderWalksAndTheModeShows) {
  EXPECT_EQ(form->ActiveControl(), form->txtCustomer);
  EXPECT_EQ(form->cmdCustomer->Left(), form->txtCustomer->Left() + form->txtCustomer->Width() + 2);
  QTest::keyClicks(form->txtCustomer, "ACME");
  QTest::keyClick(form->txtCustomer, Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), form->cmdCustomer);
  QTest::keyClick(form->cmdCustomer, Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), form->txtDate);
  // February has no 31st, so the text has the shape of a date but fails validation.
  form->txtDate->setText("31/02/2026");
  // The count is taken just before Tab, so the comparison measures that one key press, whatever
  // validated the field earlier.
  const int validations = form->txtDate->validations;
  // Tab passes the disabled and the hidden field to the item; entering it validates the
  // date, which fails, and the focus goes back to the date with its text.
  QTest::keyClick(form->txtDate, Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), form->txtDate);
  EXPECT_EQ(form->txtDate->validations, validations + 1);
  EXPECT_EQ(form->txtDate->text(), "31/02/2026");
  EXPECT_EQ(form->pgfOrder->ActivePage(), 1);
  form->txtDate->setText("28/02/2026");
  QTest::keyClick(form->txtDate, Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), form->txtItem) << "from the header page's last field on past the frame";
  EXPECT_EQ(form->pgfOrder->ActivePage(), 1) << "Tab never turns the page";
  // Fields are validated in the order of qvobjorder, and the mark stops one short of the field
  // that has the focus.
  EXPECT_EQ(form->qv_lastvld, form->txtItem->qvobjorder - 1);
  EXPECT_EQ(form->pgfOrder->qv_lastpgvld, 2) << "leaving the frame validated both its pages";
  EXPECT_EQ(form->txtReference->validations, 1) << "the walk validates what it passes";
  QTest::keyClick(form->txtItem, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(form->ActiveControl(), form->txtDate) << "back into the frame at the page's last active field";
}

TEST_F(Orders, TheFieldsSpreadOverTwoPagesAndCtrlTabTurnsThem) {
  ASSERT_EQ(form->pgfOrder->PageCount(), 2);
  // The tab strip counts its tabs from 0 and ActivePage() counts pages from 1, so caption(1) and
  // bold(1) belong to page 2.
  EXPECT_EQ(form->pgfOrder->tabs().caption(0), "Header");
  EXPECT_EQ(form->pgfOrder->tabs().caption(1), "Delivery");
  EXPECT_EQ(form->member_path("pgfOrder.header.txtCustomer"), form->txtCustomer);
  EXPECT_EQ(form->member_path("pgfOrder.delivery.edtRemarks"), form->edtRemarks);
  EXPECT_TRUE(form->pgfOrder->tabs().bold(0));
  EXPECT_EQ(form->cmdCustomer->Left(), form->txtCustomer->Left() + form->txtCustomer->Width() + 2);
  // Both header fields get valid values first, because a failing one would pull the focus back to
  // the header.
  form->txtCustomer->SetValue(std::string("ACME"));
  form->txtDate->SetValue(std::string("15/03/2026"));
  QTest::keyClick(form->txtCustomer, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form->pgfOrder->ActivePage(), 2);
  EXPECT_TRUE(form->pgfOrder->tabs().bold(1));
  EXPECT_FALSE(form->pgfOrder->tabs().bold(0));
  EXPECT_EQ(form->ActiveControl(), form->txtDelivery) << "the page's first field";
  EXPECT_EQ(QApplication::focusWidget(), form->txtDelivery);
  QTest::keyClick(form->txtDelivery, Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), form->opgPayment);
  // A field of the page that does not show takes no focus.
  form->txtCustomer->SetFocus();
  EXPECT_EQ(form->ActiveControl(), form->opgPayment);
  // The key is sent to the widget Qt reports as focused, which need not be the option group that
  // the form names as its active control.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form->pgfOrder->ActivePage(), 1) << "after the last page the first";
  EXPECT_EQ(form->ActiveControl()->parent(), form->pagHeader) << "the focus follows the page";
}

TEST_F(Orders, AHeaderFieldThatFailsStopsTheSaveAndTakesTheFocusOnItsPage) {
  form->txtCustomer->SetValue(std::string("ACME"));
  form->txtDate->SetValue(std::string("15/03/2026"));
  // The page is turned while the header is still valid. The date is spoilt afterwards, from the
  // other page, so Save has to find the failing field on a page that is not in front.
  form->pgfOrder->SetActivePage(2);
  ASSERT_EQ(form->ActiveControl(), form->txtDelivery);
  form->txtDate->SetValue(std::string("31/02/2026"));
  form->cmdSave->Click();
  EXPECT_EQ(form->actions, (Actions{"Save refused"}));
  EXPECT_EQ(form->pgfOrder->ActivePage(), 1);
  EXPECT_TRUE(form->pgfOrder->tabs().bold(0));
  EXPECT_EQ(form->ActiveControl(), form->txtDate);
  EXPECT_EQ(QApplication::focusWidget(), form->txtDate);
  form->txtDate->SetValue(std::string("28/02/2026"));
  form->cmdSave->Click();
  // The log is not cleared between the two clicks, so it shows the refusal followed by the
  // successful save.
  EXPECT_EQ(form->actions, (Actions{"Save refused", "Save"}));
}

}  // namespace
