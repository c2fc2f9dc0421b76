// Tool buttons and the calculator under a real window system (Xvfb with a window manager;
// input through xdotool): the mouse's real moves give the looks and the mouse-out timer
// flattens a button the mouse has left; real keys and clicks work the calculator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "platform/desktop/main_window.h"
#include "platform/names/names.h"
#include "runtime/qvocx/calculator_window.h"
#include "runtime/qvocx/ismouseout.h"
#include "runtime/qvocx/qvcalc.h"
#include "runtime/qvocx/qvsense.h"
#include "runtime/qvocx/qvtoolbutton.h"
#include "tests/support/work_dir.h"

namespace {

// Blocks until xdotool has ended and is true only if it exited with 0. Meanwhile this thread
// handles no events, so the input it sends is seen only when the event loop runs again.
bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

void mouse_to(QPoint global) { xdotool("mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y())); }

// Writes a picture of the screen when QV_SCREENSHOTS names a folder, to look at.
void screenshot(const char* name) {
  if (const char* dir = std::getenv("QV_SCREENSHOTS"))
    std::system(("import -window root " + std::string(dir) + "/" + name + ".png").c_str());
}

class RealInput : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running.
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
  }
};

}  // namespace

TEST_F(RealInput, TheMouseRaisesSinksAndClicksAButtonAndTheTimerFlattensItWhenTheMouseLeaves) {
  std::vector<std::string> ran;
  // The name is the one the toolbar gives in qv_tbar_hndlr below. The lambda holds a reference to
  // the local ran, so it must be removed before the test returns.
  names::text_procedures().add("tbclick", [&](const std::string& target) { ran.push_back(target); });
  ismouseout::add_to_main_window();
  testing_support::WorkDir dir;
  QPixmap picture(20, 20);
  picture.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is saved.
    QPainter p(&picture);
    p.setBrush(QColor(30, 90, 200));
    p.drawRect(3, 3, 14, 14);
  }
  picture.save("button.png");
  QWidget toolbar;
  toolbar.setProperty("qv_tbar_hndlr", "tbclick");
  toolbar.setGeometry(100, 100, 200, 60);
  qvtoolbutton save(&toolbar), find(&toolbar);
  save.Init("button.png", "Save", true, "save");
  find.Init("button.png", "Find", true, "find");
  save.move(10, 10);
  find.move(40, 10);
  toolbar.show();
  // Until the window is on screen, the positions sent to xdotool would not hit the buttons.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
  const auto centre = [](qvtoolbutton& b) { return b.mapToGlobal(QPoint(12, 12)); };

  // Two steps, so that the pointer really moves within the button and does not merely appear on
  // it.
  mouse_to(centre(save) + QPoint(-3, 0));
  mouse_to(centre(save));
  // Input from the X server arrives some time later, so each look is waited for, up to 2 seconds,
  // with events running.
  EXPECT_TRUE(QTest::qWaitFor([&] { return save.SpecialEffect() == qvtoolbutton::kRaised; }, 2000));
  xdotool("mousedown 1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return save.SpecialEffect() == qvtoolbutton::kSunken; }, 2000));
  xdotool("mouseup 1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.empty(); }, 2000));
  EXPECT_EQ(ran, std::vector<std::string>{"save"});

  mouse_to(centre(find));
  EXPECT_TRUE(QTest::qWaitFor([&] { return find.SpecialEffect() == qvtoolbutton::kRaised; }, 2000));
  // Checked without a wait: by the time one button is raised, the other must already be flat.
  EXPECT_EQ(save.SpecialEffect(), qvtoolbutton::kFlat);
  QTest::qWait(200);  // drawn before the picture is taken
  screenshot("toolbuttons-hover");

  // The button at (40, 10) ends well before this point, and no other button receives the mouse
  // here, so only the timer can flatten it.
  mouse_to(toolbar.mapToGlobal(QPoint(180, 50)));  // onto the toolbar, off every button
  EXPECT_TRUE(QTest::qWaitFor([&] { return find.SpecialEffect() == qvtoolbutton::kFlat; }, 2000))
      << "the mouse-out timer did not flatten the button";
  names::text_procedures().remove("tbclick");
  delete ismouseout::on_main_window();
}

TEST_F(RealInput, TheCalculatorTakesRealKeysAndClicks) {
  qvcalc host;
  // ShowCalc blocks, so the input is sent by timers that run inside its event loop. They are
  // nested so that each batch of keys is handled before the next step begins: 12 + 3, a click on
  // x, 2 and Return give 30.
  QTimer::singleShot(500, [] {
    xdotool("type --delay 40 '12+3'");
    QTimer::singleShot(400, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* calc = dynamic_cast<qvocx::CalculatorWindow*>(w); calc && calc->isVisible()) {
          QPushButton* times = calc->button("x");
          mouse_to(times->mapToGlobal(times->rect().center()));
          xdotool("click 1");
          xdotool("type --delay 40 '2'");
          QTimer::singleShot(300, [] {
            screenshot("calculator");
            xdotool("key Return");
          });
        }
    });
  });
  host.ShowCalc();
  EXPECT_TRUE(host.Valid);
  EXPECT_EQ(host.Result, 30);
}
