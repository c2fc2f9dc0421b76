// The calculator host: its window by keys and by clicks, what it hands back, and the
// captions by language.
#include "runtime/qvocx/qvcalc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "platform/desktop/event_loop.h"
#include "platform/desktop/keyboard.h"
#include "runtime/qvocx/calculator_window.h"
#include "startup/ground/shared.h"

namespace {

// Gives null once the window is closed or hidden, which the tests use to prove that ShowCalc has
// left nothing on screen.
qvocx::CalculatorWindow* shown_calculator() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<qvocx::CalculatorWindow*>(w); c && c->isVisible()) return c;
  return nullptr;
}

// Runs step on the calculator once it shows, from inside ShowCalc's wait.
void when_shown(std::function<void(qvocx::CalculatorWindow&)> step) {
  // The timer fires only when ShowCalc runs its event loop, so this must be called before
  // ShowCalc. If no calculator is visible by then, step is silently skipped.
  QTimer::singleShot(0, [step] {
    if (qvocx::CalculatorWindow* c = shown_calculator()) step(*c);
  });
}

// Writes a picture of the window when QV_SCREENSHOTS names a folder, to look at.
void picture(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("QV_SCREENSHOTS")) w.grab().save(QString(dir) + "/" + name + ".png");
}

class Qvcalc : public testing::Test {
 protected:
  // Waiting keys and the language outlive the fixture, so without this they would reach the next
  // test.
  void TearDown() override {
    desktop::clear_keyboard();
    shared().qv_msgl = "spa";
  }
  qvcalc host;
};

}  // namespace

TEST_F(Qvcalc, KeysComputeAndEnterConfirms) {
  // Keys are queued first, because ShowCalc does not return until the window closes. 12 + 3 is
  // worked out before the x, so the result is 15 * 2 = 30.
  desktop::keyboard("12+3x2{ENTER}");
  host.ShowCalc();
  EXPECT_TRUE(host.Valid);
  EXPECT_EQ(host.Result, 30);
  EXPECT_EQ(shown_calculator(), nullptr);

  // The second call adds to the keys already waiting; it does not replace them.
  desktop::keyboard("7/2=");
  desktop::keyboard("{ENTER}");
  host.ShowCalc();
  EXPECT_TRUE(host.Valid);
  EXPECT_EQ(host.Result, 3.5);
}

TEST_F(Qvcalc, ClicksWorkAsKeysDo) {
  when_shown([](qvocx::CalculatorWindow& c) {
    for (const char* key : {"7", "x", "6", "\u00b1", "="}) c.button(QString::fromUtf8(key))->click();
    EXPECT_EQ(c.findChild<QLabel*>("display")->text(), "-42");
    picture(c, "calculator");
    c.button("OK")->click();
  });
  host.ShowCalc();
  EXPECT_TRUE(host.Valid);
  EXPECT_EQ(host.Result, -42);
}

TEST_F(Qvcalc, EscapeCancelAndTheCloseBoxGiveNoResult) {
  const std::vector<std::function<void(qvocx::CalculatorWindow&)>> leaves = {
      [](qvocx::CalculatorWindow&) { desktop::keyboard("{ESC}"); },
      [](qvocx::CalculatorWindow& c) { c.button("Cancel")->click(); },
      [](qvocx::CalculatorWindow& c) { c.close(); },
  };
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    // With 99 typed first, a Result of 0 shows that the entry was dropped.
    desktop::keyboard("99");
    when_shown(leaves[i]);
    host.ShowCalc();
    EXPECT_FALSE(host.Valid) << i;
    EXPECT_EQ(host.Result, 0) << i;
  }
}

TEST_F(Qvcalc, AnErrorIsNotConfirmedAndTheCaptionsFollowTheLanguage) {
  shared().qv_msgl = "ita";
  desktop::keyboard("5/0{ENTER}");
  when_shown([](qvocx::CalculatorWindow& c) {
    // The 50 ms let the queued keys, Enter included, be handled before the checks. The click on
    // Cancel is needed to end ShowCalc's wait.
    QTimer::singleShot(50, [&c] {
      EXPECT_EQ(c.findChild<QLabel*>("display")->text(), "Error");
      EXPECT_TRUE(c.isVisible()) << "Enter on an error leaves the calculator open";
      EXPECT_EQ(c.windowTitle(), "Calcolatrice");
      EXPECT_EQ(c.button("Cancel")->text(), "Annulla");
      c.button("Cancel")->click();
    });
  });
  host.ShowCalc();
  EXPECT_FALSE(host.Valid);
}
