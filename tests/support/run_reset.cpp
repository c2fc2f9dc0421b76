#include "tests/support/run_reset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "datastore/datastore_object.h"
#include "platform/desktop/char_window.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/menu_bar.h"
#include "platform/qvdata/qvdata.h"
#include "platform/qvdata/session.h"
#include "platform/tables/tables.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"
#include "tests/support/odbc_ini.h"

namespace testing_support {

void reset_tables() {
  tables::close_all();
  tables::set_hide_deleted(false);
}

void reset_data_access() {
  QV_DB_End();
  qvdata::set_session_factory(nullptr);
  forget_odbc_ini();
}

void reset_datastore() {
  clear_hconn_registry();
  shared() = SharedVars{};
}

void reset_desktop() {
  desktop::clear_error_hook();
  desktop::clear_shutdown_hook();
  desktop::restore_default_menu_bar();
}

void reset_screen() {
  release_qvtb();
  desktop::release_all_windows();
  // Forms that a test left open (a run that ended in the middle leaves its window).
  for (QWidget* window : QApplication::topLevelWidgets())
    if (!window->parentWidget() && !qobject_cast<desktop::MainWindow*>(window)) desktop::release_form(window);
  // What was released goes now, not at the next event loop of a later test.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

void reset_run() {
  reset_desktop();
  reset_tables();
  reset_datastore();
  reset_data_access();
}

namespace {

class ResetBeforeEachTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    reset_screen();
    reset_run();
  }
};

}  // namespace

void reset_before_each_test() { testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest); }

void run_apart(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, not a fork of this one
  EXPECT_EXIT(
      {
        body();
        std::exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace testing_support
