// The date-time box: its masks, reading its text back, and the focus it keeps while its
// text is not a date-time.
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "platform/desktop/wait_message.h"
#include "runtime/qvform/entry/cqvtextboxdt.h"
#include "startup/ground/shared.h"
#include "tests/runtime/qvform/entry/entry_fixture.h"

namespace {

class DateTimeBox : public EntryTest {
 protected:
  // Name and top edge both come from the form's control count, so boxes made one after another get
  // different names and lie 30 apart.
  CQVTextBoxDT* box(const std::string& mask) {
    auto* b = new CQVTextBoxDT(form.get());
    b->SetName("dt" + std::to_string(form->ControlCount()));
    b->setGeometry(10, 10 + 30 * form->ControlCount(), 200, 24);
    b->SetInputMask(mask);
    return b;
  }
  // The wait message is shared by the whole program, so it is cleared here to keep one test's
  // message out of the next.
  void TearDown() override {
    desktop::clear_wait_message();
    EntryTest::TearDown();
  }
};

}  // namespace

// A 9 takes digits and an X any character, and typing jumps over the literals between them. On
// 99/99/99 the keys "ab1x2" leave 1 and 2 in the first two positions; on "99:99 AM" nothing after
// 1230 finds a place.
TEST_F(DateTimeBox, MasksTakeInputOnlyAtTheirNineAndXPositions) {
  show();
  struct Case {
    const char* mask;
    const char* blank;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"99/99/9999 99:99:99", "  /  /       :  :  ", "311220231030", "31/12/2023 10:30:  "},
      {"99/99/99", "  /  /  ", "ab1x2", "12/  /  "},     // letters do not enter a 9
      {"XX-99", "  -  ", "a/12", "a/-12"},               // X takes any character
      {"99:99 AM", "  :   AM", "1230PM45", "12:30 AM"},  // A and M are literals here
      {"99 HN#", "   HN#", "12HN3", "12 HN#"},           // so are Qt's own mask letters
      {"", "", "free text", "free text"},
  };
  for (const auto& c : cases) {
    CQVTextBoxDT* b = box(c.mask);
    EXPECT_EQ(b->QV_nullMask(), c.blank) << c.mask;
    if (*c.mask != '\0') {
      EXPECT_EQ(b->Text(), c.blank) << c.mask;
    }
    b->SetFocus();
    // The caret is set to the start because the typed characters fill the mask from where it
    // stands.
    b->setCursorPosition(0);
    QTest::keyClicks(b, c.typed);
    EXPECT_EQ(b->Text(), c.shown) << c.mask;
  }
}

TEST_F(DateTimeBox, TextsReadBackAsDateTimesByTheirDateLength) {
  CQVTextBoxDT* b = box("");
  // This comes back for an empty or blank text. A blank mask still contains its separators, so it
  // is not blank in this sense and gives the empty date-time, as does the impossible 31 February.
  const values::DateTime fallback{{2001, 2, 3}, 4, 5, 6};
  // The date length says how many characters belong to the date: 8 for a two-digit year, 10 for
  // four digits, and 0 for a time alone, which gets 1 January 100 as its date. A trailing AM or PM
  // shifts the hour, so 12:30AM reads as 0:30 and 01:15:00PM as 13:15.
  struct Case {
    const char* text;
    int date_length;
    values::DateTime read;
  } cases[] = {
      {"31/12/23 10:30", 8, {{2023, 12, 31}, 10, 30, 0}},
      {"31/12/2023 10:30:15", 10, {{2023, 12, 31}, 10, 30, 15}},
      {"10:30:00", 0, {{100, 1, 1}, 10, 30, 0}},
      {"", 10, fallback},
      {"   ", 8, fallback},
      {"31/12/2023 12:30AM", 10, {{2023, 12, 31}, 0, 30, 0}},
      {"31/12/2023 12:30PM", 10, {{2023, 12, 31}, 12, 30, 0}},
      {"31/12/23 01:15:00PM", 8, {{2023, 12, 31}, 13, 15, 0}},
      {"31/12/2023", 10, {{2023, 12, 31}, 0, 0, 0}},
      {"31/02/2024 10:30", 10, {}},
      {"  /  /       :  :  ", 10, {}},
      {"31/12/2023X10:30", 10, {{2023, 12, 31}, 10, 30, 0}},  // the 11th character is not read
  };
  for (const auto& c : cases) EXPECT_EQ(b->DT_CTOT(c.text, fallback, c.date_length, 8), c.read) << c.text;
}

TEST_F(DateTimeBox, WhatTheBoxShowsOnEitherClockReadsBack) {
  CQVTextBoxDT* b = box("");
  for (int hours : {12, 24}) {
    shared().qv_hours = hours;
    // These times lie at the edges of the 12-hour clock: half past midnight, half past noon and
    // the last second of a day. The years test the two-digit form too, since 99 has to read back
    // as 1999 and 24 as 2024.
    for (const values::DateTime& t :
         {values::DateTime{{2024, 2, 29}, 0, 30, 0}, values::DateTime{{2024, 2, 29}, 12, 30, 5},
          values::DateTime{{1999, 12, 31}, 23, 59, 59}}) {
      b->SetValue(t, 10, 8);
      EXPECT_EQ(b->DT_CTOT(b->Text(), {}, 10, 8), t) << b->Text();
      b->SetValue(t, 8, 8);
      EXPECT_EQ(b->DT_CTOT(b->Text(), {}, 8, 8), t) << b->Text();
    }
  }
}

TEST_F(DateTimeBox, AnImpossibleDateTimeKeepsTheFocusAndSaysSo) {
  CQVTextBoxDT* b = box("99/99/9999 99:99");
  auto* next = box("99/99/9999");
  show();
  b->SetValue(values::DateTime{{2024, 1, 10}, 9, 0, 0}, 10, 5);
  // The load comes after SetValue, so the old value compared below is 10 January 2024, 9:00.
  b->LoadObj(2);
  const values::DateTime loaded = b->qv_oldvalue();
  ASSERT_EQ(form->ActiveControl(), b);
  // Each text has twelve characters: two for the day, two for the month, four for the year, two
  // for the hour and two for the minutes. 299920241030 fails on month 99, while 290220241030
  // passes because 2024 is a leap year.
  struct Case {
    const char* typed;  // over the whole mask, from its start
    bool leaves;
  } cases[] = {
      {"310220241030", false},                                                  // 31 February
      {"          29", false},                                                  // only the last positions
      {"299920241030", false}, {"290220241030", true}, {"            ", true},  // the blank mask: the empty date-time
  };
  for (const auto& c : cases) {
    // An accepted case leaves the focus on the next box, so every round brings it back first.
    form->move_focus(b);
    b->setCursorPosition(0);
    b->setText(QString::fromStdString(std::string(c.typed).substr(0, 2) + "/" + std::string(c.typed).substr(2, 2) +
                                      "/" + std::string(c.typed).substr(4, 4) + " " +
                                      std::string(c.typed).substr(8, 2) + ":" + std::string(c.typed).substr(10, 2)));
    // The message of the previous case is removed, so one found afterwards belongs to this attempt
    // to leave.
    desktop::clear_wait_message();
    form->qv_exit_gotfocus = false;
    form->tab_to_next(true);
    EXPECT_EQ(form->ActiveControl() == next, c.leaves) << c.typed;
    EXPECT_EQ(desktop::wait_message().has_value(), !c.leaves) << c.typed;
    if (!c.leaves) {
      EXPECT_EQ(*desktop::wait_message(), "Invalid DateTime");
      EXPECT_TRUE(b->hasFocus() || QApplication::focusWidget() == b) << c.typed;
      EXPECT_EQ(b->qv_oldvalue(), loaded) << "the value is unchanged";
      EXPECT_FALSE(form->qv_exit_gotfocus) << "the form's flag is given back";
    }
  }
}

TEST_F(DateTimeBox, ATypedChangeOfTheDateTimeMarksTheBox) {
  CQVTextBoxDT* b = box("99/99/9999 99:99");
  show();
  b->SetValue(values::DateTime{{2024, 1, 10}, 9, 0, 0}, 10, 5);
  b->LoadObj(2);
  b->SetFocus();
  b->setCursorPosition(0);
  // Typing 10 over the day 10 leaves the same date-time, so the box stays unmarked. The caret then
  // passes the slash, and 02 over the month 01 makes it 10 February, which is a change.
  QTest::keyClicks(b, "10");  // the same day typed again
  EXPECT_FALSE(b->qv_ctrl_modif);
  QTest::keyClicks(b, "02");
  EXPECT_TRUE(b->qv_ctrl_modif);
  EXPECT_TRUE(form->qv_is_updated);
}
