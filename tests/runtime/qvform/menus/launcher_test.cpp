// The launcher: its procedure, its workspace, its loop and the menu bar it puts back.
#include "runtime/qvform/menus/qvdummyform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/menu_bar.h"
#include "platform/forms/form.h"
#include "platform/names/names.h"
#include "platform/tables/tables.h"
#include "tests/support/work_dir.h"

namespace {

// A pad is defined before each test, so a pad count of 0 afterwards proves that the launcher put
// the default menu bar back.
class Launcher : public testing::Test {
 protected:
  void SetUp() override {
    desktop::define_pad({.name = "padOrders", .prompt = "Orders", .popup = "popOrders"});
  }
  void TearDown() override {
    // The registered procedures refer to local variables of the test, and the registry outlives
    // them, so the entry must go when the test ends.
    names::programs().remove("orders.main");
    desktop::restore_default_menu_bar();
    tables::close_all();
    QApplication::processEvents();
  }
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(Launcher, RunsItsProcedureOnceInItsOwnWorkspaceAndEndsWithItsLastWindow) {
  testing_support::WorkDir dir;
  tables::Table::create("orders.dbf", {tables::text_field("name", 5)})->close();
  QvDummyForm launcher;
  // The procedure comes first and the program second; together they name the registered
  // "orders.main".
  launcher.Init("main", "orders");
  int runs = 0;
  int workspace_seen = 0;
  int form_workspace = 0;
  QPointer<forms::Form> window;
  names::programs().add("orders.main", [&] {
    ++runs;
    workspace_seen = tables::workspace();
    tables::use("orders.dbf");
    window = forms::create<forms::Form>();
    window->Show();
    form_workspace = window->Workspace();
    // Released by a timer, because the launcher's loop starts only after this procedure returns.
    // Without it the window would stay and Show would not come back.
    QTimer::singleShot(150, [&] { window->Release(); });
  });
  launcher.Show();  // returns once the window is gone

  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(launcher.Released());
  // Workspace 1 is the one the test runs in. The launcher opens another for its procedure, and the
  // window made there belongs to it too.
  EXPECT_GT(workspace_seen, 1);
  EXPECT_EQ(form_workspace, workspace_seen);
  EXPECT_EQ(launcher.Workspace(), workspace_seen);
  // Back in workspace 1 afterwards. The launcher still reports its own number, though that
  // workspace is closed.
  EXPECT_EQ(tables::workspace(), 1);
  EXPECT_FALSE(tables::used("orders"));  // it was the launcher's, and went with it
  EXPECT_FALSE(tables::workspace_open(workspace_seen));
  EXPECT_EQ(desktop::pad_count(), 0);  // the default menu bar is back
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Launcher, IsReleasedOnItsSecondFocusNotItsFirst) {
  int runs = 0;
  names::programs().add("orders.main", [&] { ++runs; });
  QvDummyForm launcher;
  launcher.Init("main", "orders");
  // The first focus runs the procedure and leaves the launcher alive with its menu bar untouched.
  // The second runs nothing more: it releases the launcher and restores the default bar.
  launcher.GotFocus();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(launcher.qvcallcount, 0);
  EXPECT_FALSE(launcher.Released());
  EXPECT_EQ(desktop::pad_count(), 1);
  launcher.GotFocus();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(launcher.Released());
  EXPECT_EQ(desktop::pad_count(), 0);
}

TEST_F(Launcher, AnEmptyNameSaysSoRunsNothingAndEnds) {
  int runs = 0;
  names::programs().add("orders.main", [&] { ++runs; });
  // Either name missing is enough, and a name of blanks counts as empty.
  for (const auto& [procedure, program] : {std::pair{"main", ""}, std::pair{"", "orders"}, std::pair{"  ", " "}}) {
    dialogs.clear();
    // Defined again in each round, since the launcher of the round before has removed it;
    // otherwise the count of 0 below would prove nothing.
    desktop::define_pad({.name = "padOrders", .prompt = "Orders", .popup = "popOrders"});
    QvDummyForm launcher;
    launcher.Init(procedure, program);
    launcher.Show();
    EXPECT_TRUE(launcher.Released());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "QError: QvCall or QvCallSource empty - could not start");
    EXPECT_EQ(desktop::pad_count(), 0);
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(tables::workspace(), 1);
}

TEST_F(Launcher, EndsItsOwnLoopNotTheInnermost) {
  // The procedure's window runs a loop of its own (a modal wait) when the launcher is
  // told to end: that loop goes on, and the launcher's ends after it.
  QvDummyForm launcher;
  launcher.Init("main", "orders");
  std::vector<std::string> order;
  names::programs().add("orders.main", [&] {
    // Fires from the launcher's loop, after the procedure has returned, so the loop started below
    // is nested inside it.
    QTimer::singleShot(0, [&] {
      launcher.ReleaseAll();
      // Set up before read_events, which blocks until clear_events is called. If ReleaseAll had
      // ended the inner loop instead, "inner returned" would come before "inner ends".
      QTimer::singleShot(50, [&] {
        order.push_back("inner ends");
        desktop::clear_events();
      });
      desktop::read_events();
      order.push_back("inner returned");
    });
  });
  launcher.Show();
  order.push_back("launcher returned");
  EXPECT_EQ(order, (std::vector<std::string>{"inner ends", "inner returned", "launcher returned"}));
}

}  // namespace
