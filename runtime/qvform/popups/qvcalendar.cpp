/*
 * Builds the calendar once and afterwards only changes the dates its buttons stand for. The
 * constructor sets the dates and makes the header widgets, Init places them and creates the
 * weekday labels and day buttons, and Show then waits in an event loop until Destroy ends it.
 * Stepping moves qvseldate alone, while qvretdate, the answer, changes only in Choose. Destroy
 * hands that answer to the caller's variable, so a release without a choice returns the date that
 * was passed in.
 */
#include "runtime/qvform/popups/qvcalendar.h"

#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <chrono>
#include <ctime>

#include "platform/desktop/clock.h"
#include "platform/desktop/event_loop.h"
#include "platform/names/variables.h"
#include "platform/values/text.h"
#include "runtime/dates/day_names.h"
#include "runtime/dates/month_shift.h"
#include "startup/ground/shared.h"

namespace {

constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kEscape = 27;
constexpr int kButtonHeight = 20;
constexpr int kWidth = 210;
const QColor kRed(255, 0, 0);
const QColor kBoxColour(192, 192, 192);
const QColor kDarkRed(192, 0, 0);

QDate to_qdate(const values::Date& d) { return QDate(d.year, d.month, d.day); }
values::Date from_qdate(const QDate& d) { return {d.year(), d.month(), d.day()}; }
values::Date add_days(const values::Date& d, int days) { return from_qdate(to_qdate(d).addDays(days)); }
// Sunday 1 to Saturday 7.
int day_of_week(const values::Date& d) { return to_qdate(d).dayOfWeek() % 7 + 1; }

// The local calendar date, taken from the desktop clock; std::tm counts years from 1900 and months
// from 0.
values::Date today() {
  const std::time_t t = std::chrono::system_clock::to_time_t(desktop::clock().now());
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void set_colour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(role, colour);
  w->setPalette(p);
}

// The number variable the calendar reports its outcome in, when the caller declared one.
void set_error_flag(int value) {
  names::Variable* v = names::find_variable("qvcalendarerror");
  if (v == nullptr) return;
  // Opening (1) turns whatever the variable holds into a number; cancelling (0) writes only if it
  // still holds one.
  if (value == 0 && !std::holds_alternative<double>(v->value)) return;
  v->value = static_cast<double>(value);
}

// A navigation button of the header: a command button whose press steps the calendar.
class StepButton : public QPushButton, public forms::Control {
 public:
  // The step is a member function pointer, so one class serves all four header buttons.
  StepButton(qvCalendar* calendar, const char* name, const char* caption, void (qvCalendar::*step)())
      : QPushButton(caption, calendar), forms::Control(this, calendar, "Commandbutton") {
    SetName(name);
    QObject::connect(this, &QPushButton::clicked,
                     [this, calendar, step] { raise_event([=] { (calendar->*step)(); }); });
  }
};

QLineEdit* header_box(qvCalendar* calendar, const char* name) {
  auto* box = new QLineEdit(calendar);
  box->setObjectName(name);
  box->setFont(QFont("Arial", 16));
  box->setAlignment(Qt::AlignCenter);
  box->setFrame(false);
  box->setEnabled(false);
  box->setFocusPolicy(Qt::NoFocus);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks on it are the form's
  QPalette p = box->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Base, kBoxColour);
    p.setColor(group, QPalette::Window, kBoxColour);
  }
  // The box is disabled from the start, so the text colour of the Disabled group is the one that
  // shows.
  p.setColor(QPalette::Disabled, QPalette::Text, kDarkRed);
  box->setPalette(p);
  box->setAutoFillBackground(true);
  return box;
}

}  // namespace

QVCalButton::QVCalButton(qvCalendar* calendar)
    : QPushButton(calendar), forms::Control(this, calendar, "Commandbutton"), calendar_(calendar) {
  resize(20, kButtonHeight);
  QFont f = font();
  f.setItalic(true);
  setFont(f);
  QObject::connect(this, &QPushButton::clicked, [this] { raise_event([this] { Click(); }); });
}

void QVCalButton::Init(int position, const values::Date& date, int top) {
  // With the default sizes a button is 210 / 7 = 30 wide. Position 9 with top 51 lands in the
  // second column and second row, at left 30 and top 71.
  const int width = calendar_->width() / calendar_->qvdaysperrow;
  SetWidth(width);
  SetHeight(kButtonHeight);
  SetLeft(((position - 1) % 7) * width);
  SetTop((position - 1) / 7 * kButtonHeight + top);
  // Repeated for each button, so the last row fixes the final height: 151 + 20 = 171.
  calendar_->setFixedSize(7 * width, Top() + Height());
  ShowDate(date);
  // Remembers the button of the opening date by name, for Show to focus.
  if (date == calendar_->qvcurrdate) calendar_->qvdatefocus = Name();
}

void QVCalButton::ShowDate(const values::Date& date) {
  qvdate = date;
  setText(QString::number(date.day));
  // Compared with the opening date, not with qvseldate, so stepping to another month does not move
  // the red mark to a new date.
  set_colour(this, QPalette::ButtonText, date == calendar_->qvcurrdate ? kRed : QColor(Qt::black));
}

void QVCalButton::Click() { calendar_->Choose(qvdate); }

void QVCalButton::KeyPress(int key_code, int shift) {
  (void)shift;
  if (key_code == kEnter || key_code == kSpace) {
    // Keeps the key from also getting its default handling, as Click already releases the
    // calendar.
    NoDefault();
    Click();
  } else if (key_code == kEscape) {
    NoDefault();
    // Only releases; the form's KeyPress is what clears the error flag for Escape.
    calendar_->Release();
  }
}

qvCalendar::qvCalendar(int top, int left, const values::Date& date) {
  // A small title bar with the close box only, and no caption (a blank keeps the window
  // system from putting the program's name there).
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  SetCaption(" ");
  SetName("qvCalendar");
  if (QWidget* main = parentWidget()) setWindowIcon(main->windowIcon());
  // An empty date stays the answer if the user cancels, although the calendar then opens on today.
  qvretdate = date;
  const values::Date start = date.empty() ? today() : date;
  qvcurrdate = qvseldate = start;
  move(left, top);
  // The height starts at 0 and grows as Init places the day buttons.
  resize(kWidth, 0);

  qvlinesep = new QFrame(this);
  qvlinesep->setObjectName("qvlinesep");
  qvlinesep->setFrameShape(QFrame::HLine);
  qvdmonthdn = new StepButton(this, "qvdmonthdn", "-", &qvCalendar::MonthDown);
  qvdatetb = header_box(this, "qvdatetb");
  qvdmonthup = new StepButton(this, "qvdmonthup", "+", &qvCalendar::MonthUp);
  qvdyeardn = new StepButton(this, "qvdyeardn", "-", &qvCalendar::YearDown);
  qvyeartb = header_box(this, "qvyeartb");
  qvdyearup = new StepButton(this, "qvdyearup", "+", &qvCalendar::YearUp);
}

void qvCalendar::Init() {
  qvidiom = shared().qv_msgl;
  set_error_flag(1);
  if (qvbuttonstop > 20) {
    // With the defaults, the month box is 210 - 75 - 24 = 111 wide and the year box 75 - 24 = 51.
    // From left to right the edges are 0, 12, 123, 135, 147, 198 and 210, so the year part begins
    // at 135, the border that MouseDown also uses.
    const int month_width = width() - qvyearrightpos - 2 * qvbwidth;
    const int year_left = month_width + 3 * qvbwidth;
    const int year_width = qvyearrightpos - 2 * qvbwidth;
    qvlinesep->setGeometry(0, qvtbheight - 1, width(), 1);
    qvdmonthdn->setGeometry(0, 1, qvbwidth, qvtbheight - 2);
    qvdatetb->setGeometry(qvbwidth, 0, month_width, qvtbheight);
    qvdmonthup->setGeometry(qvbwidth + month_width, 1, qvbwidth, qvtbheight - 2);
    qvdyeardn->setGeometry(year_left - qvbwidth, 1, qvbwidth, qvtbheight - 2);
    qvyeartb->setGeometry(year_left, 0, year_width, qvtbheight);
    qvdyearup->setGeometry(year_left + year_width, 1, qvbwidth, qvtbheight - 2);
  }
  CreateDays(qvbuttonstop);
  const values::Date first = FirstGridDate(qvcurrdate);
  for (int position = 1; position <= 42; ++position) {
    auto* day = new QVCalButton(this);
    // The name must be set before Init, which may store it in qvdatefocus.
    day->SetName("QVB" + std::to_string(position));
    // The 20 pixels below qvbuttonstop are the row of weekday captions, so the first row of days
    // starts at 51.
    day->Init(position, add_days(first, position - 1), qvbuttonstop + 20);
    days[static_cast<std::size_t>(position - 1)] = day;
  }
  if (!qvdatefocus.empty()) show_captions();
}

void qvCalendar::CreateDays(int top) {
  const int width = this->width() / 7;
  for (int i = 1; i <= 7; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName("QVL" + QString::number(i));
    label->setGeometry((i - 1) * width, top, width, kButtonHeight);
    QFont f = label->font();
    f.setItalic(true);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    // 1 to 7 January 2079 run from Sunday to Saturday.
    label->setText(QString::fromStdString(qvfcdow({2079, 1, i}, qvidiom)).left(3));
    weekdays[static_cast<std::size_t>(i - 1)] = label;
  }
}

values::Date qvCalendar::FirstGridDate(const values::Date& date) {
  // k becomes the weekday of the last day of the previous month, 1 to 7. For Sunday 15 March 2026
  // it is 1 - 1 = 0, raised to 7: 28 February is a Saturday, and six days back gives Sunday 22
  // February. At most 7 leading days and 31 of the month make 38, so the whole month fits in the
  // 42 buttons.
  int k = day_of_week(date) - date.day % 7;
  if (k < 1) k += 7;
  return add_days(qvfeom(qvfaddmt(date, -1)), 1 - k);
}

void qvCalendar::Show() {
  forms::Form::Show();
  for (QVCalButton* day : days)
    if (day->Name() == qvdatefocus) move_focus(day);
  // If the calendar was released while it was being shown, Destroy has already run and nothing
  // would end the loop below.
  if (Released()) return;
  waiting_ = true;
  desktop::read_events();
}

void qvCalendar::Destroy() {
  // The date is written only if the caller's variable exists and already holds a date; otherwise
  // it is left alone.
  if (names::Variable* v = names::find_variable("qvselecteddate");
      v != nullptr && std::holds_alternative<values::Date>(v->value))
    v->value = qvretdate;
  // Ends the event loop only if Show started one, so releasing a calendar that is not waiting does
  // not disturb another loop.
  if (waiting_) {
    waiting_ = false;
    desktop::clear_events();
  }
}

void qvCalendar::QueryUnload() { set_error_flag(0); }

void qvCalendar::KeyPress(int key_code, int shift) {
  (void)shift;
  if (key_code == kEscape) set_error_flag(0);
}

void qvCalendar::MonthDown() {
  // Moves the displayed date only; leaving after some steps still returns qvretdate unchanged.
  qvseldate = qvfaddmt(qvseldate, -1);
  RebuildCalendar();
}
void qvCalendar::MonthUp() {
  qvseldate = qvfaddmt(qvseldate, 1);
  RebuildCalendar();
}
void qvCalendar::YearDown() {
  qvseldate = qvfaddyr(qvseldate, -1);
  RebuildCalendar();
}
void qvCalendar::YearUp() {
  qvseldate = qvfaddyr(qvseldate, 1);
  RebuildCalendar();
}

void qvCalendar::RebuildCalendar() {
  const values::Date first = FirstGridDate(qvseldate);
  // The buttons keep their places and names; button i gets the first grid date plus i days, across
  // month ends.
  for (std::size_t i = 0; i < days.size(); ++i) days[i]->ShowDate(add_days(first, static_cast<int>(i)));
  show_captions();
  update();
}

void qvCalendar::MouseDown(Qt::MouseButton button, int x, int y) {
  if (y >= qvbuttonstop) return;
  // With the default sizes x below 135 counts as month, and the rest as year; clicks at y 31 or
  // lower down were dropped above.
  const bool month = x < width() - qvyearrightpos;
  if (button == Qt::RightButton) month ? MonthUp() : YearUp();
  if (button == Qt::LeftButton) month ? MonthDown() : YearDown();
}

void qvCalendar::mousePressEvent(QMouseEvent* event) {
  // Clicks on the month and year boxes arrive here too, since those boxes let mouse events through
  // to the form.
  const QPoint at = event->position().toPoint();
  raise_event([&] { MouseDown(event->button(), at.x(), at.y()); });
}

void qvCalendar::Choose(const values::Date& date) {
  // qvretdate has to be set before Release, because Destroy reports it. The error flag is not
  // touched and so stays 1 after a choice.
  qvseldate = qvretdate = date;
  show_captions();
  Release();
}

void qvCalendar::show_captions() {
  qvseldatec = DateToM(qvseldate);
  qvselyearc = DateToY(qvseldate);
  // The month name is padded to 9 characters; qvseldatec keeps the padding and only the box drops
  // it, so that the name is centred properly.
  qvdatetb->setText(QString::fromStdString(values::rtrim(qvseldatec)));
  qvyeartb->setText(QString::fromStdString(qvselyearc));
}

std::string qvCalendar::DateToM(const values::Date& date) const { return qvfcmnth(date, qvidiom); }

std::string qvCalendar::DateToY(const values::Date& date) const { return std::to_string(date.year); }

std::string qvCalendar::DateToMY(const values::Date& date) const {
  // The weekday is trimmed but the month is not, so "March" is followed by its four padding blanks
  // and the separating one.
  return values::alltrim(qvfcdow(date, qvidiom)) + ", " + DateToM(date) + " " + std::to_string(date.day) + ", " +
         DateToY(date);
}
