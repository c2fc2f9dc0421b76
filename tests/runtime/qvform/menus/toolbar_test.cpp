// The form toolbar: its members as forms add them, and clicks that reach the handler.
#include "runtime/qvform/menus/qvfrmtoolbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "platform/desktop/main_window.h"
#include "platform/names/names.h"
#include "runtime/qvocx/qvsense.h"
#include "runtime/qvocx/qvtoolbutton.h"

namespace {

using Names = std::vector<std::string>;

class FormToolBar : public testing::Test {
 protected:
  void SetUp() override {
    // The key is Init's program and handler joined by a dot, so a click on the toolbar finds this
    // procedure. The lambda holds this fixture, which is why TearDown has to remove the entry:
    // left behind, it would refer to a destroyed object.
    names::text_procedures().add("orders.tbhandler", [this](const std::string& target) { handled.push_back(target); });
    bar = std::make_unique<QVFrmToolBar>();
    bar->SetName("tbOrders");
    bar->Init("tbhandler", "orders");
  }
  void TearDown() override {
    bar.reset();
    names::text_procedures().remove("orders.tbhandler");
  }

  // Two enabled buttons, a disabled one and a separator. The target of btnPrint has spaces on both
  // sides, so a test can see whether targets are trimmed on the way to the handler.
  void add_order_buttons() {
    bar->AddStart("orders");
    bar->Add("btnNew", "", "New order", true, "NEW");
    bar->Add("btnSave", "", "Save", false, "SAVE");
    bar->AddSeparator("sep1");
    bar->Add("btnPrint", "", "Print", true, " PRINT  ");
    bar->AddEnd();
  }

  // dynamic_cast gives null for a member of another class, so the caller must check the result
  // before clicking on it.
  qvsense* sense_of(const std::string& name) {
    auto* button = dynamic_cast<qvtoolbutton*>(bar->member(name));
    return button ? button->sense() : nullptr;
  }

  std::unique_ptr<QVFrmToolBar> bar;
  Names handled;
};

TEST_F(FormToolBar, InitDocksItAtTheTopWithTheMouseOutTracker) {
  EXPECT_EQ(desktop::main_window().toolBarArea(bar.get()), Qt::TopToolBarArea);
  EXPECT_NE(ismouseout::on_main_window(), nullptr);
  EXPECT_EQ(bar->qv_tbar_hndlr, "tbhandler");
  EXPECT_EQ(bar->qv_tbar_prg, "orders");
}

TEST_F(FormToolBar, AddStartRebuildsOnlyWhenAnotherProgramTakesOver) {
  add_order_buttons();
  QWidget* first = bar->member("btnNew");
  // Surrounding spaces do not make it another program: qv_load goes false and the two Adds below
  // change nothing. btnExtra does not appear and btnNew stays the same widget.
  bar->AddStart("  orders ");
  EXPECT_FALSE(bar->qv_load);
  bar->Add("btnNew", "", "New order", true, "NEW");
  bar->Add("btnExtra", "", "Extra", true, "EXTRA");
  bar->AddEnd();
  EXPECT_EQ(bar->member_names(), (Names{"btnNew", "btnSave", "sep1", "btnPrint"}));
  EXPECT_EQ(bar->member("btnNew"), first);

  // Another program turns qv_load on and drops the four old members, so btnFind ends up alone.
  bar->AddStart("customers");
  EXPECT_TRUE(bar->qv_load);
  EXPECT_EQ(bar->qv_b_prg, "customers");
  bar->Add("btnFind", "", "Find", true, "FIND");
  bar->AddEnd();
  EXPECT_EQ(bar->member_names(), (Names{"btnFind"}));
}

TEST_F(FormToolBar, RemoveAllKeepsTheInvisiblePlaceholderHidden) {
  bar->AddStart("orders");
  bar->Add("qv_invisible", "", "", true, "");
  bar->Add("btnNew", "", "New", true, "NEW");
  bar->AddSeparator("sep1");
  bar->RemoveAll();
  EXPECT_EQ(bar->member_names(), (Names{"qv_invisible"}));
  EXPECT_TRUE(bar->member("qv_invisible")->isHidden());
  // Without a placeholder, nothing is left.
  bar->AddStart("customers");
  bar->Add("btnFind", "", "Find", true, "FIND");
  bar->Clear();
  EXPECT_EQ(bar->member_names(), (Names{"qv_invisible"}));
}

TEST_F(FormToolBar, AClickHandsTheHandlerTheExactTargetAndADisabledButtonRunsNothing) {
  add_order_buttons();
  bar->show();
  // btnSave was added disabled, so three clicks give two calls. They arrive in the order of the
  // clicks, not in the order the buttons were added.
  for (const char* name : {"btnPrint", "btnSave", "btnNew"}) {
    qvsense* sense = sense_of(name);
    ASSERT_NE(sense, nullptr) << name;
    QTest::mouseClick(sense, Qt::LeftButton, {}, QPoint(5, 5));
  }
  EXPECT_EQ(handled, (Names{" PRINT  ", "NEW"}));
}

TEST_F(FormToolBar, EnableAndDisableButtonsShowAndHideEveryMember) {
  add_order_buttons();
  bar->DisableButtons();
  // Both loops would pass on an empty toolbar, so the buttons must be added first.
  for (const std::string& name : bar->member_names()) EXPECT_TRUE(bar->member(name)->isHidden()) << name;
  bar->EnableButtons();
  for (const std::string& name : bar->member_names()) EXPECT_FALSE(bar->member(name)->isHidden()) << name;
  // Disable goes further than DisableButtons: it hides the toolbar itself and leaves it without
  // members.
  bar->Disable();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(bar->member_names().empty());
}

// A toolbar class of a generated form.
class OrdersToolBar : public QVFrmToolBar {
 public:
  // A class name of its own, to show that a derived toolbar is hidden like a plain one.
  std::string Class() const override { return "QvFrmToolBarOrders"; }
};

TEST_F(FormToolBar, ClearOtherToolBarsHidesOnlyTheFirstOtherOne) {
  auto same = std::make_unique<QVFrmToolBar>();
  same->SetName("TBORDERS");  // the same name in another case
  same->Init("tbhandler", "orders");
  auto second = std::make_unique<OrdersToolBar>();
  second->SetName("tbOrdersMore");  // begins with this toolbar's name, still another
  second->Init("tbhandler", "orders");
  auto third = std::make_unique<QVFrmToolBar>();
  third->SetName("tbCustomers");
  third->Init("tbhandler", "customers");
  // In the order made here, same is passed over because its name matches without regard to case,
  // and second is the first with another name. third differs too but stays visible, since one
  // toolbar is hidden per call.
  bar->ClearOtherToolBars();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_FALSE(same->isHidden());
  EXPECT_TRUE(second->isHidden());
  EXPECT_FALSE(third->isHidden());
}

TEST_F(FormToolBar, APlainButtonClicksWithItsTarget) {
  auto* button = new QVToolBarButton(bar.get());
  button->Init("", "Save", true, "SAVE ");
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(button->size(), QSize(22, 22));
  button->show();
  QTest::mouseClick(button, Qt::LeftButton);
  // Set gives the button its name and disables it. After that neither a mouse click nor a direct
  // Click reaches the handler, so handled keeps the one earlier target with its trailing space.
  button->Set("btnSave", "", "Save", false, "NEVER");
  QTest::mouseClick(button, Qt::LeftButton);
  button->Click();
  EXPECT_EQ(button->objectName().toStdString(), "btnSave");
  EXPECT_EQ(handled, (Names{"SAVE "}));
}

}  // namespace
