// The month calendar through which a user picks a date: a header with the month and the
// year and buttons to step them, the weekday captions in the user's language, and 42 day
// buttons from the Sunday before the month's first day. Modal; 210 by 171 pixels.
//
// The calendar answers through variables that its caller declares: the chosen date in
// qvselecteddate (the date it opened with when the user chose none) and, when declared, a
// number qvcalendarerror, 1 while it is open and 0 when the user cancelled (Escape or the
// close box).
#pragma once

#include <QPushButton>
#include <array>
#include <string>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/values/values.h"

class QFrame;
class QLabel;
class QLineEdit;
class qvCalendar;

// A day of the calendar: its day of the month as caption, the date it stands for in qvdate.
class QVCalButton : public QPushButton, public forms::Control {
 public:
  explicit QVCalButton(qvCalendar* calendar);

  values::Date qvdate;

  // Places the button at position (1 to 42) of the grid whose first row is at top, for
  // the date; the calendar grows to hold it.
  void Init(int position, const values::Date& date, int top);
  // Stands for the date: caption, qvdate, red for the calendar's opening date.
  void ShowDate(const values::Date& date);
  // Chooses the button's date.
  void Click();
  // Enter and Space choose the date; Escape leaves the calendar without a choice.
  void KeyPress(int key_code, int shift) override;
  // The day buttons are placed by the calendar, not by the platform's Init.
  using forms::Control::Init;

 private:
  qvCalendar* calendar_;
};

class qvCalendar : public forms::Form {
 public:
  // The calendar at top, left, opening on the date (today when it is the empty date).
  qvCalendar(int top, int left, const values::Date& date);

  values::Date qvcurrdate;
  values::Date qvseldate;
  values::Date qvretdate;
  std::string qvseldatec;
  std::string qvselyearc;
  std::string qvdatefocus;
  int qvyearrightpos = 75;
  int qvbuttonstop = 31;
  int qvdaysperrow = 7;
  int qvbwidth = 12;
  int qvtbheight = 30;
  std::string qvidiom;

  QLineEdit* qvdatetb;
  QPushButton* qvdmonthdn;
  QPushButton* qvdmonthup;
  QLineEdit* qvyeartb;
  QPushButton* qvdyeardn;
  QPushButton* qvdyearup;
  QFrame* qvlinesep;
  std::array<QLabel*, 7> weekdays{};    // QVL1 to QVL7
  std::array<QVCalButton*, 42> days{};  // QVB1 to QVB42

  // Lays the calendar out for its date.
  void Init() override;
  // Shows the calendar with the focus on its opening date and returns when it is released.
  void Show();
  // Every release: qvselecteddate takes qvretdate.
  void Destroy() override;
  // The close box cancels.
  void QueryUnload() override;
  // Escape anywhere cancels.
  void KeyPress(int key_code, int shift) override;
  bool KeyPreview() const override { return true; }

  // Month and year steps.
  void MonthDown();
  void MonthUp();
  void YearDown();
  void YearUp();
  // Gives every day button its date for the month of qvseldate.
  void RebuildCalendar();
  // Over the header: the right button steps forward, the left one back, a month over the
  // month box and a year over the year box.
  void MouseDown(Qt::MouseButton button, int x, int y);
  // The weekday captions at top.
  void CreateDays(int top);

  // The month's name in qvidiom, 9 characters; the year in digits; the long text of the
  // date ("Sunday, March     15, 2026").
  std::string DateToM(const values::Date& date) const;
  std::string DateToY(const values::Date& date) const;
  std::string DateToMY(const values::Date& date) const;

  // The first date of the grid that holds the date: the Sunday on or before the last
  // days of the month before it.
  static values::Date FirstGridDate(const values::Date& date);

  // Chooses the date and releases the calendar.
  void Choose(const values::Date& date);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void show_captions();

  bool waiting_ = false;
};
