/*
 * Drives CharRead with real Qt widgets. The fixture defines and activates one window, and a test
 * builds a read in it, adds fields and buttons, and checks the widgets or calls read(). Since
 * read() blocks until something ends it, the user's part is queued beforehand and runs inside its
 * event loop. The result then tells how the read ended, and value() gives the field's text.
 */
#include "platform/desktop/char_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "platform/desktop/char_window.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "tests/support/program_end.h"

using namespace desktop;

namespace {

class CharControls : public testing::Test {
 protected:
  void SetUp() override {
    WindowDefinition w;
    w.name = "_wtest";
    w.row = 1;
    w.column = 1;
    w.height = 12;
    w.width = 60;
    w.font = CharFont{"MS Sans Serif", 8, true};
    w.flags.close_box = true;
    define_window(w);
    activate_window("_wtest");
  }
  void TearDown() override {
    release_all_windows();
    // The test body's locals, its CharRead among them, are already destroyed here. Pending events
    // are handled now so that they do not run in the middle of the next test.
    QApplication::processEvents();
  }

  // Runs what the user does once the read waits.
  static void when_waiting(std::function<void()> user) {
    // A zero timer fires only once an event loop has control, so the callback runs inside read().
    // It must therefore be queued before read() is called, and whatever it captures by reference
    // must live until then.
    QTimer::singleShot(0, [user] { user(); });
  }

  static void key(QWidget* w, int code, const QString& text = {}) {
    // sendEvent delivers straight to the widget and returns after it is handled, so neither focus
    // nor a turn of the loop is needed. The widget must outlive the press, because the release
    // goes to it too.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  }
  static void type(QWidget* w, const QString& text) {
    // Qt numbers letter keys by their capital, so the code is upper-cased while the text keeps the
    // case as typed. Capitals in a field's value thus come from the field, not from this helper.
    for (const QChar c : text) key(w, c.toUpper().unicode(), QString(c));
  }

  // A field and the buttons Ok (the default) and Cancel.
  static void fill(CharRead& read, bool capitals = true) {
    // Indices follow the order of adding: field 0, then Ok as button 0 and Cancel as button 1.
    read.add_field({.row = 2, .column = 3, .shown = 20, .max_length = 64, .capitals = capitals});
    read.add_button({.caption = "Ok", .row = 8, .column = 10, .height = 1.8, .width = 14.6, .is_default = true});
    read.add_button({.caption = "Cancel", .row = 8, .column = 26, .height = 1.8, .width = 14.6});
  }
};

}  // namespace

TEST_F(CharControls, AChosenButtonEndsTheReadWithWhatWasTyped) {
  CharRead read("_WTEST");
  fill(read);
  when_waiting([&] {
    type(read.field(0), "/tmp/dir ñ");
    read.button(1)->click();
  });
  const ReadResult result = read.read();
  EXPECT_EQ(result.end, ReadResult::End::chosen);
  EXPECT_EQ(result.button, 1);
  // Choosing Cancel still counts as a chosen button, so the exit code is 0; only the button index
  // tells it from Ok.
  EXPECT_EQ(result.exit_code(), 0);
  EXPECT_EQ(read.value(0), "/TMP/DIR Ñ");
}

TEST_F(CharControls, TheFieldKeepsItsLengthAndTakesCapitalsOnlyWhenAsked) {
  struct Case {
    bool capitals;
    int max_length;
    const char* typed;
    const char* kept;
  };
  // Keys beyond the limit are dropped rather than replacing earlier ones: "abcdef" with a limit of
  // 4 keeps "ABCD".
  for (const Case& c : {Case{true, 64, "abc", "ABC"}, Case{false, 64, "abc", "abc"}, Case{true, 4, "abcdef", "ABCD"},
                        Case{false, 3, "xYzw", "xYz"}}) {
    CharRead read("_wtest");
    read.add_field({.shown = 20, .max_length = c.max_length, .capitals = c.capitals});
    read.add_button({.caption = "Ok", .is_default = true});
    when_waiting([&] {
      type(read.field(0), c.typed);
      read.button(0)->click();
    });
    read.read();
    EXPECT_EQ(read.value(0), c.kept) << c.typed << " in " << c.max_length;
  }
}

TEST_F(CharControls, AStartingValueShowsInTheFieldInCapitals) {
  CharRead read("_wtest");
  read.add_field({.max_length = 5, .capitals = true, .value = "target dir"});
  // The starting value obeys the same rules as typing: "target dir" is put in capitals and cut to
  // 5 characters, even before any read.
  EXPECT_EQ(read.value(0), "TARGE");
}

TEST_F(CharControls, ControlsSitOnTheirRowsAndColumns) {
  CharRead read("_wtest");
  fill(read);
  const CharWindow* window = find_window("_wtest");
  const QRectF field = window->cell_rect(2, 3, 1, 20);
  // cell_rect gives fractional pixels and widgets hold whole ones, so x, y, width and height are
  // each rounded on their own.
  EXPECT_EQ(read.field(0)->geometry(), QRect(std::lround(field.x()), std::lround(field.y()), std::lround(field.width()),
                                             std::lround(field.height())));
  const QRectF ok = window->cell_rect(8, 10, 1.8, 14.6);
  EXPECT_EQ(read.button(0)->x(), std::lround(ok.x()));
  EXPECT_EQ(read.button(0)->width(), std::lround(ok.width()));
  EXPECT_EQ(read.button(0)->parentWidget(), window->client());
  EXPECT_TRUE(read.button(0)->isDefault());
  EXPECT_FALSE(read.button(1)->isDefault());
}

TEST_F(CharControls, EscapeOnAnyControlLeavesTheInputWithExitCode12) {
  for (int on : {0, 1, 2}) {  // the field, Ok, Cancel
    CharRead read("_wtest");
    fill(read);
    when_waiting([&] {
      type(read.field(0), "x");
      // Case 0 sends the key to the field, cases 1 and 2 to buttons 0 and 1. The cast gives both
      // branches of the conditional one pointer type.
      key(on == 0 ? static_cast<QWidget*>(read.field(0)) : read.button(on - 1), Qt::Key_Escape);
    });
    const ReadResult result = read.read();
    EXPECT_EQ(result.end, ReadResult::End::escape) << on;
    EXPECT_EQ(result.exit_code(), kReadExitEscape);
    EXPECT_EQ(result.button, -1);
    EXPECT_EQ(read.value(0), "X");
  }
}

TEST_F(CharControls, EnterInTheFieldChoosesTheDefaultAndOnAButtonThatButton) {
  {
    CharRead read("_wtest");
    fill(read);
    when_waiting([&] { key(read.field(0), Qt::Key_Return); });
    EXPECT_EQ(read.read().button, 0);
  }
  {
    CharRead read("_wtest");
    fill(read);
    // Cancel is not the default, so a result of 1 shows that the button holding the key wins over
    // Ok. Both Return and the keypad's Enter are covered.
    when_waiting([&] { key(read.button(1), Qt::Key_Enter); });
    EXPECT_EQ(read.read().button, 1);
  }
}

TEST_F(CharControls, EnterWithoutADefaultButtonLeavesTheReadWaiting) {
  CharRead read("_wtest");
  read.add_field({.max_length = 10});
  read.add_button({.caption = "Cancel"});
  when_waiting([&] {
    key(read.field(0), Qt::Key_Return);
    // Enter leaves the read waiting, so a later turn of the loop clicks the button; without that
    // click read() would not return.
    QTimer::singleShot(0, [&] { read.button(0)->click(); });
  });
  EXPECT_EQ(read.read().button, 0);
}

TEST_F(CharControls, ClosingTheWindowEndsTheRead) {
  CharRead read("_wtest");
  fill(read);
  when_waiting([&] {
    type(read.field(0), "kept");
    find_window("_wtest")->findChild<QToolButton*>("close")->click();
  });
  const ReadResult result = read.read();
  EXPECT_EQ(result.end, ReadResult::End::window_released);
  EXPECT_FALSE(window_exists("_wtest"));
  EXPECT_EQ(read.field(0), nullptr);  // gone with the window
  // The text outlives its widget, so a caller may ask for the value after the window has gone.
  EXPECT_EQ(read.value(0), "KEPT");
}

TEST_F(CharControls, EndingTheLoopEndsTheRead) {
  CharRead read("_wtest");
  fill(read);
  when_waiting([] { clear_events(); });
  EXPECT_EQ(read.read().end, ReadResult::End::loop_ended);
}

TEST_F(CharControls, TheProgramsEndDuringTheReadComesOutOfTheRead) {
  CharRead read("_wtest");
  fill(read);
  when_waiting([] { dispatch([] { end_program(7); }); });
  EXPECT_EQ(testing_support::ended_with([&] { read.read(); }), 7);
  // The program's end leaves read() by way of ended_with, and the loop count must be back at 0 on
  // that path as well.
  EXPECT_EQ(event_loop_depth(), 0);
}

TEST_F(CharControls, AReadGoesWithItsControls) {
  {
    CharRead read("_wtest");
    fill(read);
    EXPECT_EQ(find_window("_wtest")->client()->findChildren<QPushButton*>().size(), 2);
  }
  // No events are processed between the end of the scope and this check, so the controls must be
  // gone as soon as the read is destroyed.
  EXPECT_TRUE(find_window("_wtest")->client()->findChildren<QPushButton*>().isEmpty());
  EXPECT_TRUE(find_window("_wtest")->client()->findChildren<QLineEdit*>().isEmpty());
}

TEST_F(CharControls, AReadInAWindowThatIsNotDefinedIsAnError) {
  try {
    CharRead read("nowhere");
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), window_error::kNotDefined);
    EXPECT_NE(e.message().find("nowhere"), std::string::npos);
  }
}
