// The page frame under a real window system (Xvfb with a window manager; input through
// xdotool): a click on a tab and Ctrl+Tab from a field switch the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/qvform/pages/cqvtab.h"
#include "runtime/qvform/pages/cqvtabpage.h"
#include "runtime/qvform/pages/tab_strip.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

void click_at(QPoint global) {
  xdotool("mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y()) + " click 1");
}

// Writes a picture of the screen when QV_SCREENSHOTS names a folder, to look at.
void screenshot(const char* name) {
  QTest::qWait(200);  // what changed is drawn first
  if (const char* dir = std::getenv("QV_SCREENSHOTS"))
    std::system(("import -window root " + std::string(dir) + "/" + name + ".png").c_str());
}

class RealPages : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  }
};

TEST_F(RealPages, AClickOnATabAndCtrlTabSwitchThePage) {
  auto form = std::unique_ptr<QVForm>(forms::create<QVForm>());
  form->SetCaption("Order");
  form->setGeometry(100, 100, 420, 260);
  auto* frame = new CQVTab(form.get());
  frame->setGeometry(10, 10, 400, 230);
  const char* captions[] = {"Header", "Delivery", "Notes"};
  for (int n = 1; n <= 3; ++n) {
    CQVTabPage* page = frame->QvAddPage(n, "page" + std::to_string(n));
    page->SetCaption(captions[n - 1]);
    for (int f = 1; f <= 2; ++f) {
      auto* field = new Probe(page, "f" + std::to_string(n) + std::to_string(f));
      field->setText(QString::fromStdString(captions[n - 1]) + " " + QString::number(f));
      field->SetTabIndex(f);
      field->qvobjorder = f;
    }
  }
  number_positions(*form);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->qv_init_activate = false;
  frame->SetActivePage(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() != nullptr; }, 2000));

  click_at(frame->tabs().mapToGlobal(frame->tabs().tab_rect(1).center()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->ActivePage() == 2; }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == frame->member_path("page2.f21")->widget(); }, 2000));
  EXPECT_TRUE(frame->tabs().bold(1));
  EXPECT_FALSE(frame->tabs().bold(0));
  screenshot("page_frame_delivery");

  xdotool("key ctrl+Tab");
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->ActivePage() == 3; }, 3000));
  xdotool("key ctrl+Tab");
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->ActivePage() == 1; }, 3000));  // after the last, the first
  EXPECT_TRUE(frame->tabs().bold(0));
  screenshot("page_frame_header");
}

}  // namespace
