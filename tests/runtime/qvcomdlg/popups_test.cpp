// QVCALC and QVCALENDAR driving the real calculator and calendar pop-ups, headless: the
// user's keys and clicks, and what the procedures and their twins hand back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "platform/desktop/keyboard.h"
#include "platform/names/variables.h"
#include "runtime/qvcomdlg/qvcomdlg.h"
#include "runtime/qvform/popups/qvcalendar.h"

using names::Value;

namespace {

// Runs step on the calendar once it shows, from inside its modal wait.
void when_shown(std::function<void(qvCalendar&)> step) {
  // A zero timer fires once events are next processed, which happens inside the modal wait of the
  // call made after this one. Released calendars are passed over, so one left from an earlier
  // round is not picked up. If no calendar is visible, the step does not run.
  QTimer::singleShot(0, [step] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = dynamic_cast<qvCalendar*>(w); c != nullptr && c->isVisible() && !c->Released()) return step(*c);
  });
}

class Popups : public testing::Test {
 protected:
  // Keys left unread by a failed test would otherwise be typed into the next pop-up.
  void TearDown() override { desktop::clear_keyboard(); }
};

}  // namespace

TEST_F(Popups, CalculatorResultWhenConfirmedValueKeptOtherwise) {
  struct Case {
    const char* keys;
    Value before, after;
    int code;
  };
  // The calculator works from left to right: 12+3x2 is 15x2 = 30, not 18. Escape keeps the old
  // value even though 99 was typed, and a starting value that is not a number is replaced by the
  // result.
  const Case cases[] = {
      {"12+3x2{ENTER}", 4.0, 30.0, 1},
      {"7{ENTER}", 7.0, 7.0, 1},  // the same value confirmed is still a choice
      {"99{ESC}", 4.0, 4.0, 0},
      {"5{ENTER}", std::string("not a number"), 5.0, 1},
  };
  for (const Case& c : cases)
    for (auto* procedure : {&QVCALC, &QVCALCULATE}) {
      // The keys are queued beforehand because the procedure blocks until the calculator closes.
      desktop::keyboard(c.keys);
      Value value = c.before;
      Value code = -1.0;
      EXPECT_EQ(procedure(value, code), c.code) << c.keys;
      EXPECT_EQ(value, c.after) << c.keys;
      EXPECT_EQ(code, Value(static_cast<double>(c.code))) << c.keys;
      desktop::clear_keyboard();
    }
}

TEST_F(Popups, CalendarHandsBackTheDayChosenOrTheStartingDate) {
  const values::Date june12{2024, 6, 12};
  struct Case {
    const char* what;
    std::function<void(qvCalendar&)> user;
    Value before, after;
    int code;
  };
  // Cell 0 is the first of the grid. June 2024 begins on a Saturday, so that cell shows Sunday 26
  // May, and clicking it chooses a day outside the month shown.
  const Case cases[] = {
      {"Enter on the starting day", [](qvCalendar&) { desktop::keyboard("{ENTER}"); }, june12, june12, 1},
      {"a click on a day of the month before", [](qvCalendar& c) { c.days[0]->Click(); }, june12,
       values::Date{2024, 5, 26}, 1},
      {"Escape", [](qvCalendar&) { desktop::keyboard("{ESC}"); }, june12, june12, 0},
      {"the close box", [](qvCalendar& c) { c.close(); }, june12, june12, 0},
      {"Escape on the empty date", [](qvCalendar&) { desktop::keyboard("{ESC}"); }, values::Date{}, values::Date{}, 0},
  };
  for (const Case& c : cases)
    for (auto* procedure : {&QVCALENDAR, &QVCALEND}) {
      // With -1 kept, the position checks below fail if the calendar never showed.
      int top = -1, left = -1;
      // Capturing locals by reference works because the step runs during the procedure call below,
      // while they still exist.
      when_shown([&](qvCalendar& calendar) {
        top = calendar.y();
        left = calendar.x();
        c.user(calendar);
      });
      Value date = c.before;
      Value code = -1.0;
      // The position is given as top and then left, so 40 is compared with y and 60 with x.
      EXPECT_EQ(procedure(date, 40.0, 60.0, code), c.code) << c.what;
      EXPECT_EQ(date, c.after) << c.what;
      EXPECT_EQ(code, Value(static_cast<double>(c.code))) << c.what;
      EXPECT_EQ(top, 40) << c.what;
      EXPECT_EQ(left, 60) << c.what;
      // The answering variables lived only for the call.
      EXPECT_FALSE(names::variable_exists("qvselecteddate")) << c.what;
      EXPECT_FALSE(names::variable_exists("qvcalendarerror")) << c.what;
      desktop::clear_keyboard();
    }
}
