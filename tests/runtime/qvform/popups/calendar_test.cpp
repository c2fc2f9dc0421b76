// The calendar pop-up: its grid of 42 days for any month, navigation across leap years,
// captions by language, its layout in pixels whatever the font or the measure of its
// texts, and what it hands back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/desktop/clock.h"
#include "platform/desktop/keyboard.h"
#include "platform/forms/text_measure.h"
#include "platform/names/variables.h"
#include "runtime/qvform/popups/qvcalculator.h"
#include "runtime/qvform/popups/qvcalendar.h"
#include "startup/ground/shared.h"

namespace {

values::Date date(const QDate& d) { return {d.year(), d.month(), d.day()}; }
// The expected days are worked out with QDate, so the calendar's own date arithmetic is checked
// against an independent one.
QDate qdate(const values::Date& d) { return QDate(d.year, d.month, d.day); }

// A calendar made and laid out, not shown (showing it waits for the user).
std::unique_ptr<qvCalendar> calendar(const values::Date& on) {
  // The caller owns a calendar that was not opened. One opened with Show is released when it
  // closes and deleted later by the program, so it must not be held in a unique_ptr.
  return std::unique_ptr<qvCalendar>(forms::create<qvCalendar>(100, 200, on));
}

void picture(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("QV_SCREENSHOTS")) w.grab().save(QString(dir) + "/" + name + ".png");
}

// Runs step on the calendar once it shows, from inside its modal wait.
void when_shown(std::function<void(qvCalendar&)> step) {
  // Queued before the test calls Show, the timer fires once Show's modal wait runs the event loop.
  // The Released check passes over earlier calendars that are closed but not yet deleted. step is
  // copied because when_shown has returned by then; whatever it refers to must live until Show
  // returns.
  QTimer::singleShot(0, [step] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = dynamic_cast<qvCalendar*>(w); c != nullptr && c->isVisible() && !c->Released()) return step(*c);
  });
}

class Calendar : public testing::Test {
 protected:
  // Queued keys and the message language are shared by the whole process. Unread keys would reach
  // the next pop-up, and tests that set no language expect the Spanish captions.
  void TearDown() override {
    desktop::clear_keyboard();
    shared().qv_msgl = "spa";
  }
};

}  // namespace

TEST_F(Calendar, FortyTwoDaysFromTheSundayBeforeForMonthsStartingOnEachWeekday) {
  // September 2024 begins on a Sunday, then each month of the list one weekday later.
  const values::Date firsts[] = {{2024, 9, 1}, {2024, 7, 1}, {2024, 10, 1}, {2024, 5, 1},
                                 {2024, 8, 1}, {2024, 3, 1}, {2024, 6, 1}};
  for (int weekday = 0; weekday < 7; ++weekday) {
    const values::Date first = firsts[weekday];
    // QDate numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, matching the index.
    ASSERT_EQ(qdate(first).dayOfWeek() % 7, weekday) << "the table itself";
    for (int day : {1, 15, 28}) {
      const values::Date opened{first.year, first.month, day};
      auto c = calendar(opened);
      // A month that begins on a Sunday still gets a full week of the month before, so the first
      // row is not its own. September 2024 starts the grid on 25 August (7 days before), June
      // 2024, which begins on a Saturday, on 26 May (6 days before).
      const int before = weekday == 0 ? 7 : weekday;  // days of the month before shown first
      const QDate start = qdate(first).addDays(-before);
      for (int i = 0; i < 42; ++i) {
        const QDate expected = start.addDays(i);
        EXPECT_EQ(c->days[i]->qvdate, date(expected)) << first.month << "/" << day << " button " << i + 1;
        EXPECT_EQ(c->days[i]->text(), QString::number(expected.day()));
        // Red marks the opening day alone; the days of neighbouring months are black like the
        // rest.
        EXPECT_EQ(c->days[i]->palette().color(QPalette::ButtonText),
                  expected == qdate(opened) ? QColor(255, 0, 0) : QColor(Qt::black));
      }
      EXPECT_EQ(c->days[0]->objectName(), "QVB1");
      // Names count from 1 while the array counts from 0. For 15 September 2024 that is 7 + 15, so
      // "QVB22" at index 21.
      EXPECT_EQ(c->qvdatefocus, "QVB" + std::to_string(before + day));
    }
  }
}

TEST_F(Calendar, TheFifteenthOfAThirtyDayMonthThatBeginsOnSunday) {
  auto c = calendar({2024, 9, 15});
  EXPECT_EQ(c->days[0]->qvdate, (values::Date{2024, 8, 25}));  // the last seven of August
  EXPECT_EQ(c->days[7]->qvdate, (values::Date{2024, 9, 1}));
  // Seven days of August and thirty of September fill indexes 0 to 36, which leaves five for
  // October.
  EXPECT_EQ(c->days[36]->qvdate, (values::Date{2024, 9, 30}));
  EXPECT_EQ(c->days[41]->qvdate, (values::Date{2024, 10, 5}));
  EXPECT_EQ(c->qvdatefocus, "QVB22");
  EXPECT_EQ(c->qvdatetb->text(), "Setiembre");
  EXPECT_EQ(c->qvyeartb->text(), "2024");
  // Four letters and five spaces; the month caption in the header carries no such padding.
  EXPECT_EQ(c->DateToM({2024, 5, 1}), "Mayo     ") << "nine characters";
}

TEST_F(Calendar, NavigationHoldsTheDayInsideShorterMonthsAndLeapYears) {
  auto c = calendar({2024, 3, 31});  // 1 March 2024 is a Friday
  EXPECT_EQ(c->days[0]->qvdate, (values::Date{2024, 2, 25}));
  // Each step starts from the date the one before it left, so their order matters. A day cut to
  // fit a shorter month is not restored: 31 March becomes 29 February, then 28 February 2025, and
  // coming back to March gives the 28th, not the 31st.
  struct Step {
    void (qvCalendar::*step)();
    values::Date seldate;
    values::Date first_in_grid;
  } steps[] = {
      {&qvCalendar::MonthDown, {2024, 2, 29}, {2024, 1, 28}},  // the leap day
      {&qvCalendar::YearUp, {2025, 2, 28}, {2025, 1, 26}},     // no leap day in 2025
      {&qvCalendar::YearDown, {2024, 2, 28}, {2024, 1, 28}},  {&qvCalendar::MonthUp, {2024, 3, 28}, {2024, 2, 25}},
      {&qvCalendar::YearDown, {2023, 3, 28}, {2023, 2, 26}},
  };
  for (const auto& s : steps) {
    (c.get()->*s.step)();
    EXPECT_EQ(c->qvseldate, s.seldate);
    EXPECT_EQ(c->days[0]->qvdate, s.first_in_grid) << s.seldate.month << "/" << s.seldate.year;
    EXPECT_EQ(c->qvyeartb->text().toStdString(), std::to_string(s.seldate.year));
    EXPECT_EQ(c->qvcurrdate, (values::Date{2024, 3, 31})) << "the opening date never changes";
  }
  // The steps ended on 28 March 2023, so one month back and one year on lead to February 2024. The
  // comparison adds 1 for each button whose month is 2.
  c->MonthDown();
  c->YearUp();  // February 2024 shown: its 29 days in the grid
  ASSERT_EQ(c->qvseldate.month, 2);
  int february = 0;
  for (QVCalButton* b : c->days) february += b->qvdate.month == 2;
  EXPECT_EQ(february, 29);
}

TEST_F(Calendar, ClicksOnTheHeaderStepTheMonthOrTheYear) {
  auto c = calendar({2024, 6, 10});
  struct Click {
    Qt::MouseButton button;
    QPoint at;
    values::Date seldate;
  } clicks[] = {
      {Qt::RightButton, {60, 15}, {2024, 7, 10}},  // on the month: forward
      {Qt::LeftButton, {60, 15}, {2024, 6, 10}},   // back
      {Qt::LeftButton, {170, 15}, {2023, 6, 10}},  // on the year: back
      {Qt::RightButton, {170, 15}, {2024, 6, 10}},
      {Qt::MiddleButton, {60, 15}, {2024, 6, 10}},  // other buttons do nothing
      {Qt::RightButton, {60, 40}, {2024, 6, 10}},   // below the header
  };
  // childAt finds visible children only, so the calendar must be on screen first. This is Qt's
  // show, which returns at once, not Show, which waits for the user.
  c->show();
  for (const auto& k : clicks) {
    // The click goes to the child under the point, with the point translated to the child's own
    // coordinates; where there is no child, the calendar gets it unchanged.
    QTest::mouseClick(c->childAt(k.at) ? c->childAt(k.at) : c.get(), k.button, {},
                      c->childAt(k.at) ? c->childAt(k.at)->mapFrom(c.get(), k.at) : k.at);
    EXPECT_EQ(c->qvseldate, k.seldate) << k.at.x() << "," << k.at.y();
  }
  // The arrows give the direction themselves, so a plain click on "up" goes forward, whereas on
  // the captions the mouse button decides.
  c->qvdmonthup->click();
  EXPECT_EQ(c->qvseldate, (values::Date{2024, 7, 10}));
  c->qvdyeardn->click();
  EXPECT_EQ(c->qvseldate, (values::Date{2023, 7, 10}));
}

TEST_F(Calendar, ItsLayoutIsInPixelsWhateverTheFontOrTheMeasureOfItsTexts) {
  // The application font outlives the test, so it is put back at the end.
  const QFont kept = QApplication::font();
  const forms::FixedTextMeasure narrow(1, 4);
  const forms::FixedTextMeasure wide(40, 60);
  struct Case {
    int font_size;
    const forms::TextMeasure* measure;
  } cases[] = {{6, &narrow}, {30, &wide}, {6, &wide}, {30, nullptr}};
  for (const Case& k : cases) {
    QFont f = kept;
    f.setPointSize(k.font_size);
    QApplication::setFont(f);
    // Empty when the case names no measure, so that round runs with the usual one. Being declared
    // inside the loop, it ends before the next case sets its own.
    std::optional<forms::ScopedTextMeasure> measure;
    if (k.measure != nullptr) measure.emplace(*k.measure);
    auto c = calendar({2024, 6, 10});
    const std::string which = std::to_string(k.font_size) + (k.measure == &narrow ? " narrow" : k.measure ? " wide" : "");
    // Seven columns of 30 make 210. The days start at 51 and have six rows of 20, which makes 171.
    EXPECT_EQ(c->size(), QSize(210, 171)) << which;
    // Day i sits at column i % 7 and row i / 7: days[8] is at 30, 71 and days[41] at 180, 151. The
    // six header parts, 12 + 111 + 12 + 12 + 51 + 12, fill the width of 210 exactly.
    struct Member {
      QWidget* widget;
      QRect geometry;
    } members[] = {
        {c->qvlinesep, {0, 29, 210, 1}},   {c->qvdmonthdn, {0, 1, 12, 28}},   {c->qvdatetb, {12, 0, 111, 30}},
        {c->qvdmonthup, {123, 1, 12, 28}}, {c->qvdyeardn, {135, 1, 12, 28}},  {c->qvyeartb, {147, 0, 51, 30}},
        {c->qvdyearup, {198, 1, 12, 28}},  {c->weekdays[0], {0, 31, 30, 20}}, {c->weekdays[6], {180, 31, 30, 20}},
        {c->days[0], {0, 51, 30, 20}},     {c->days[8], {30, 71, 30, 20}},    {c->days[41], {180, 151, 30, 20}},
    };
    for (const auto& m : members)
      EXPECT_EQ(m.widget->geometry(), m.geometry) << m.widget->objectName().toStdString() << " " << which;
    if (k.font_size == 6 && k.measure == &narrow) picture(*c, "calendar");
  }
  QApplication::setFont(kept);
}

TEST_F(Calendar, WeekdaysAndMonthsInTheMessageLanguage) {
  // An empty language and one without captions of its own, such as "deu", both give English. A
  // null long_date leaves that check out. The month is padded to nine characters there too, hence
  // the gap before the day.
  struct Case {
    const char* language;
    std::vector<QString> weekdays;
    const char* long_date;  // 18 March 2026, a Wednesday
  } cases[] = {
      {"spa", {"Dom", "Lun", "Mar", "Mié", "Jue", "Vie", "Sab"}, "Miércoles, Marzo     18, 2026"},
      {"por", {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"}, nullptr},
      {"ita", {"Dom", "Lun", "Mar", "Mer", "Gio", "Ven", "Sab"}, nullptr},
      {"", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, "Wednesday, March     18, 2026"},
      {"deu", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, nullptr},
  };
  for (const auto& k : cases) {
    // Set before the calendar is made, because its captions are read straight after creation.
    shared().qv_msgl = k.language;
    auto c = calendar({2026, 3, 18});
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c->weekdays[i]->text(), k.weekdays[i]) << k.language << " " << i;
    EXPECT_EQ(c->weekdays[3]->objectName(), "QVL4");
    if (k.long_date != nullptr) EXPECT_EQ(c->DateToMY({2026, 3, 18}), k.long_date) << k.language;
  }
}

TEST_F(Calendar, ADayChosenOrEscapeHandsBackTheDateThroughTheCallersVariables) {
  names::Scope scope;
  // The calendar finds both variables by name: the first receives the date handed back, the second
  // tells a choice (1) from a cancel (0).
  names::Variable& selected = scope.declare("qvselecteddate", values::Date{2024, 6, 10});
  names::Variable& error = scope.declare("qvcalendarerror", 0.0);

  // A day of the month before, shown in the grid, is chosen by a click.
  when_shown([&](qvCalendar& c) {
    EXPECT_EQ(error.value, names::Value(1.0)) << "1 while open";
    // 1 June 2024 is a Saturday, so six days of May come first and the 10th is the sixteenth
    // button.
    EXPECT_EQ(c.ActiveControl(), c.days[15]) << "the opening day has the focus";
    c.days[0]->click();
  });
  forms::create<qvCalendar>(0, 0, values::Date{2024, 6, 10})->Show();
  EXPECT_EQ(selected.value, names::Value(values::Date{2024, 5, 26}));
  EXPECT_EQ(error.value, names::Value(1.0));

  // Enter on the focused day chooses it.
  desktop::keyboard("{ENTER}");
  // The key is queued beforehand because Show does not return until the calendar has closed.
  forms::create<qvCalendar>(0, 0, values::Date{2024, 6, 12})->Show();
  EXPECT_EQ(selected.value, names::Value(values::Date{2024, 6, 12}));

  // Escape: nothing chosen, the date it opened with.
  desktop::keyboard("{ESC}");
  forms::create<qvCalendar>(0, 0, values::Date{2024, 6, 12})->Show();
  EXPECT_EQ(selected.value, names::Value(values::Date{2024, 6, 12}));
  // The date cannot tell Escape from choosing the opening day, since both hand back 12 June; this
  // value does.
  EXPECT_EQ(error.value, names::Value(0.0));

  // The close box cancels alike.
  error.value = 5.0;
  when_shown([](qvCalendar& c) { c.close(); });
  forms::create<qvCalendar>(0, 0, values::Date{2024, 6, 12})->Show();
  EXPECT_EQ(error.value, names::Value(0.0));
}

TEST_F(Calendar, OpenedOnTheEmptyDateItShowsTodayAndEscapeHandsBackTheEmptyDate) {
  // At midday UTC the local date is the same in any zone less than twelve hours away, so the
  // result does not depend on where the test runs.
  desktop::FixedClock fixed(std::chrono::system_clock::from_time_t(1771243200));  // 16 February 2026, midday
  desktop::ScopedClock scoped(fixed);
  names::Scope scope;
  names::Variable& selected = scope.declare("qvselecteddate", values::Date{});
  names::Variable& error = scope.declare("qvcalendarerror", 1.0);
  when_shown([](qvCalendar& c) {
    EXPECT_EQ(c.qvcurrdate, (values::Date{2026, 2, 16}));
    EXPECT_EQ(c.qvdatetb->text(), "Febrero");
    // Sent after the checks, from inside the modal wait; it ends that wait and lets Show return.
    desktop::keyboard("{ESC}");
  });
  forms::create<qvCalendar>(0, 0, values::Date{})->Show();
  // Today is only what the grid shows: cancelling returns the date passed in, here the empty one.
  EXPECT_EQ(selected.value, names::Value(values::Date{}));
  EXPECT_EQ(error.value, names::Value(0.0));
}

TEST_F(Calendar, WithoutTheCallersVariablesItStillOpensAndCloses) {
  desktop::keyboard("{ENTER}");
  auto* c = forms::create<qvCalendar>(0, 0, values::Date{2024, 1, 31});
  // A QPointer turns null when its object is deleted, so the test can look at the calendar after
  // Show without risking a dangling pointer.
  QPointer<qvCalendar> alive(c);
  c->Show();
  ASSERT_TRUE(alive) << "released, deleted only once the program waits again";
  EXPECT_TRUE(alive->Released());
  // With no variable to receive it, the chosen date can still be read from the form until it is
  // deleted.
  EXPECT_EQ(alive->qvretdate, (values::Date{2024, 1, 31}));
}

TEST_F(Calendar, TheCalculatorPopUpShowsAsItIsCreated) {
  // Queued before the form exists, because creating it already runs the calculator to its end:
  // create returns after Enter, with 4 * 5 worked out.
  desktop::keyboard("4*5{ENTER}");
  QVCalculator* calc = forms::create<QVCalculator>();
  EXPECT_TRUE(calc->qvcalcobj->Valid);
  EXPECT_EQ(calc->qvcalcobj->Result, 20);
  EXPECT_FALSE(calc->isVisible()) << "the form itself stays hidden";
  calc->Release();
}
