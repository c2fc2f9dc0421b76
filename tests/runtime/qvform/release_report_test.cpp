/*
 * Checks that ReleaseReport acts on what is still open. With the toolbar alone it destroys it, and
 * the shutdown hook fires once events are pumped; an open form keeps the toolbar alive and just
 * has its message cleared.
 */
#include "runtime/qvform/release_report.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/forms/form.h"
#include "runtime/qvform/qvtoolbar.h"

namespace {

class ReleaseReportTest : public testing::Test {
 protected:
  void SetUp() override {
    // The hook captures this fixture, so TearDown has to clear it before the object dies.
    desktop::set_shutdown_hook([this] { ++quits_; });
    create_qvtb()->SetMessageValue("Imprimiendo...");
  }
  void TearDown() override {
    release_qvtb();
    desktop::clear_shutdown_hook();
    QApplication::processEvents();
  }
  int quits_ = 0;
};

TEST_F(ReleaseReportTest, WithOnlyTheToolbarLeftItIsReleasedAndTheApplicationQuitsAfterwards) {
  ReleaseReport();
  EXPECT_EQ(qvtb(), nullptr);
  EXPECT_EQ(quits_, 0);  // not before control returns to the event loop
  desktop::do_events();
  EXPECT_EQ(quits_, 1);
}

TEST_F(ReleaseReportTest, WithAFormStillOpenItOnlyEmptiesTheMessagePanel) {
  forms::Form* form = forms::create<forms::Form>();
  form->Show();
  ReleaseReport();
  ASSERT_NE(qvtb(), nullptr);
  EXPECT_EQ(qvtb()->GetMessageValue(), "");
  desktop::do_events();
  EXPECT_EQ(quits_, 0);
  form->Release();
}

}  // namespace
