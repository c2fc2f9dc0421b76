// Text boxes: what their kinds and masks let in, what marks them changed, and the
// calendar and calculator on a right-click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <string>

#include "platform/desktop/keyboard.h"
#include "platform/names/variables.h"
#include "runtime/qvform/entry/cqvtextbox.h"
#include "runtime/qvform/entry/cqvtextboxdt.h"
#include "runtime/qvocx/calculator_window.h"
#include "tests/runtime/qvform/entry/entry_fixture.h"

namespace {

// A text box that records what the form would see of it.
class Box : public CQVTextBox {
 public:
  using CQVTextBox::CQVTextBox;
  // Counts assignments made by code, which tells a box that was given a value from one that was
  // merely left with the same text.
  int programmatic = 0;
  std::vector<bool> calendar_flags;  // qv_calendarvalue at each InteractiveChange
  void ProgrammaticChange() override { ++programmatic; }
  // Notes the flag before handing on to the base class, whose handling marks the box as changed
  // and may need to run for the test to see it.
  void InteractiveChange() override {
    calendar_flags.push_back(qv_calendarvalue);
    CQVTextBox::InteractiveChange();
  }
};

// Runs step on the calculator once it shows, from inside its modal wait.
void when_calculator_shows(std::function<void(qvocx::CalculatorWindow&)> step) {
  // The timer fires only when an event loop runs, here the one inside the calculator's modal wait.
  // It must therefore be set before the call that opens the window. The step is copied, as this
  // function returns long before it runs.
  QTimer::singleShot(0, [step] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = dynamic_cast<qvocx::CalculatorWindow*>(w); c != nullptr && c->isVisible()) return step(*c);
  });
}

class TextBox : public EntryTest {
 protected:
  // Name and position follow the number of controls, so boxes made one after another get their own
  // names and do not overlap: rows are 30 apart and a box is 24 high.
  Box* box(const std::string& source) {
    auto* b = new Box(form.get());
    b->SetName("txt" + std::to_string(form->ControlCount()));
    b->setGeometry(10, 10 + 30 * form->ControlCount(), 150, 24);
    b->SetControlSource(source);
    return b;
  }
  // Outlives the boxes bound to its variables, because TearDown releases the form before the
  // fixture's members are destroyed.
  names::Scope scope;
};

}  // namespace

// Characters that do not fit are dropped one by one while the rest still enter. In "1234.567"
// under 999.99 the 4 finds no place, the point moves on to the decimals, and the 7 is one too
// many, which leaves "123.56". In "12z3" the digits fill 99, z fills X, and the 3 has nowhere to
// go.
TEST_F(TextBox, EachKindTakesOnlyWhatItsValueCanHold) {
  scope.declare("m_name", std::string(10, ' '));
  scope.declare("m_qty", 0.0);
  scope.declare("m_date", values::Date{2024, 3, 15});
  scope.declare("m_price", 0.0);
  scope.declare("m_code", std::string(8, ' '));
  Box* name = box("m_name");
  Box* qty = box("m_qty");
  Box* date = box("m_date");
  Box* price = box("m_price");
  price->SetInputMask("999.99");
  Box* code = box("m_code");
  code->SetInputMask("AM 99-X");
  show();
  struct Case {
    Box* box;
    const char* typed;
    const char* shown;
  } cases[] = {
      {qty, "12a.5b", "12.5"},               // letters do not enter a numeric box
      {qty, "-3..2", "-3.2"},                // one point
      {qty, "1-2", "12"},                    // a sign only in front
      {name, "abcdefghijkl", "abcdefghij"},  // the variable's length
      {date, "1a5032024", "15/03/2024"},     // digits only, under 99/99/9999
      {price, "1234.567", "123.56"},         // the mask's digits and decimals
      {price, "x-1,5", "-15"},               // "," is not the decimal point in force here
      {code, "12z3", "AM 12-z"},             // a text box's mask: the literals stand
  };
  for (const auto& c : cases) {
    c.box->clear();
    c.box->SetFocus();
    // Under a mask the literals already stand in the box, so typing has to begin at its first
    // place.
    c.box->setCursorPosition(0);
    QTest::keyClicks(c.box, c.typed);
    EXPECT_EQ(c.box->Text(), c.shown) << c.typed;
  }
  price->SetValue(2.5);
  EXPECT_EQ(price->Text(), "2.50") << "shown with the mask's decimals";
  qty->setText("12.5");
  // std::get throws on another type, so this checks that the box gives a number and not its text.
  EXPECT_EQ(std::get<double>(qty->FieldValue()), 12.5);
  EXPECT_EQ(std::get<values::Date>(date->FieldValue()), (values::Date{2024, 3, 15}));
  // An impossible day gives an empty date, not the nearest real one, and the box still counts as a
  // date box.
  date->setText("31/02/2024");
  EXPECT_TRUE(std::get<values::Date>(date->FieldValue()).empty());
  EXPECT_EQ(date->SourceKind(), CQVTextBox::Kind::date);
  EXPECT_TRUE(qty->alignment() & Qt::AlignRight) << "numbers stand at the right";
  EXPECT_TRUE(name->alignment() & Qt::AlignLeft);
}

// Nothing is loaded by hand here: binding alone fills the box. An empty date still shows the
// separators of its mask, and a box without a source has the kind none.
TEST_F(TextBox, ABoxShowsItsVariableWhenBoundAndNumbersInTheirShortestForm) {
  scope.declare("m_price", 2.5);
  scope.declare("m_day", values::Date{2024, 2, 29});
  scope.declare("m_none", values::Date{});
  EXPECT_EQ(box("m_price")->Text(), "2.5");
  EXPECT_EQ(box("m_day")->Text(), "29/02/2024");
  EXPECT_EQ(box("m_none")->Text(), "  /  /    ");
  EXPECT_EQ(box("")->SourceKind(), CQVTextBox::Kind::none);
}

// A paste is cut to what the field can hold, and it counts as a change only if something of it
// entered. "abc" offers a number nothing, so the 7 and the flag stay as they were.
TEST_F(TextBox, PasteKeepsWhatTheFieldHoldsAndNothingEntersAClosedField) {
  scope.declare("m_name", std::string(10, ' '));
  scope.declare("m_qty", 7.0);
  Box* name = box("m_name");
  Box* qty = box("m_qty");
  show();
  name->LoadObj(2);
  qty->LoadObj(2);
  QApplication::clipboard()->setText(QString(100000, 'x'));
  name->clear();
  name->PutSelected();
  EXPECT_EQ(name->Text(), std::string(10, 'x'));
  EXPECT_TRUE(name->qv_ctrl_modif);

  QApplication::clipboard()->setText("abc");
  qty->PutSelected();
  EXPECT_EQ(qty->Text(), "7") << "letters are not pasted into a number";
  EXPECT_FALSE(qty->qv_ctrl_modif);

  scope.declare("m_price", 0.0);
  Box* price = box("m_price");
  price->SetInputMask("999.99");
  // Text is cut, not rounded: 12.3456 would round to 12.35 but gives "12.34". Of "-5x" the part
  // that still reads as a number is kept.
  struct Paste {
    Box* box;
    QString clipboard;
    const char* shown;
  } pastes[] = {
      {qty, QString(100000, '4'), "44444444444444444444"},  // the 20 characters of a number
      {price, QString(100000, '9'), "999"},                 // the whole digits of the mask
      {price, "12.3456", "12.34"},                          // and its decimals
      {price, "-5x", "-5"},
  };
  for (const Paste& p : pastes) {
    p.box->clear();
    p.box->LoadObj(2);
    QApplication::clipboard()->setText(p.clipboard);
    p.box->PutSelected();
    EXPECT_EQ(p.box->Text(), p.shown) << p.clipboard.left(10).toStdString();
    EXPECT_TRUE(p.box->qv_ctrl_modif);
  }

  struct Closed {
    const char* how;
    std::function<void(Box*)> close;
  } closed[] = {{"read-only", [](Box* b) { b->setReadOnly(true); }},
                {"disabled", [](Box* b) { b->setEnabled(false); }},
                {"inaccessible", [](Box* b) { b->qv_noacc_cond = true; }}};
  for (const auto& c : closed) {
    Box* b = box("m_name");
    b->setText("kept");
    b->LoadObj(2);
    c.close(b);
    QApplication::clipboard()->setText("pasted");
    // With everything selected, a paste that got through would replace "kept" and could not go
    // unnoticed.
    b->selectAll();
    b->PutSelected();
    EXPECT_EQ(b->Text(), "kept") << c.how;
    EXPECT_FALSE(b->qv_ctrl_modif) << c.how;
  }
}

TEST_F(TextBox, CtrlVMarksAChangeAndCtrlCLeavesTheBoxAlone) {
  scope.declare("m_name", std::string(20, ' '));
  Box* b = box("m_name");
  show();
  b->setText("old");
  b->LoadObj(2);
  b->selectAll();
  QTest::keyClick(b, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "old");
  EXPECT_FALSE(b->qv_ctrl_modif);
  EXPECT_EQ(b->Text(), "old");
  QApplication::clipboard()->setText("new");
  // Selected again so that the paste replaces "old" instead of joining it.
  b->selectAll();
  QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(b->Text(), "new");
  EXPECT_TRUE(b->qv_ctrl_modif);
  EXPECT_FALSE(b->qv_field_saved);
  EXPECT_TRUE(form->qv_is_updated);
}

TEST_F(TextBox, ARightClickOnADateBoxTakesTheCalendarsDate) {
  scope.declare("m_date", values::Date{2024, 3, 15});
  Box* b = box("m_date");
  show();
  b->LoadObj(2);
  // Has to be set before the click, which does not return until the calendar has closed. The first
  // five buttons are 25 to 29 February, so 1 March has index 5 and 20 March index 24.
  when_calendar_shows([](qvCalendar& c) {
    EXPECT_EQ(c.qvcurrdate, (values::Date{2024, 3, 15}));
    c.days[24]->Click();  // 20 March 2024: the grid starts on Sunday 25 February
  });
  QTest::mouseClick(b, Qt::RightButton);
  EXPECT_EQ(b->Text(), "20/03/2024");
  // A right-click reports two changes, one before the calendar's date is in and one while it is
  // being taken over.
  EXPECT_EQ(b->calendar_flags, (std::vector<bool>{false, true})) << "true during the second change only";
  EXPECT_FALSE(b->qv_calendarvalue);
  EXPECT_TRUE(b->qv_ctrl_modif);

  // Escape chooses nothing: the box keeps its date and is not assigned.
  b->calendar_flags.clear();
  const int assigned = b->programmatic;
  // Put into the keyboard before the right-click, because that call waits for the calendar and
  // leaves no later moment to press a key.
  desktop::keyboard("{ESC}");
  b->RightClick();
  EXPECT_EQ(b->Text(), "20/03/2024");
  EXPECT_EQ(b->programmatic, assigned);
  // Both changes are still reported after Escape, but the flag stays false since no date was
  // taken.
  EXPECT_EQ(b->calendar_flags, (std::vector<bool>{false, false}));
}

TEST_F(TextBox, ARightClickDoesNothingWhereThePopUpIsNotAllowed) {
  scope.declare("m_date", values::Date{2024, 3, 15});
  scope.declare("m_text", std::string("abc"));
  struct Case {
    const char* why;
    std::function<void(Box*)> set_up;
  } cases[] = {
      {"disabled", [](Box* b) { b->setEnabled(false); }},
      {"read-only", [](Box* b) { b->setReadOnly(true); }},
      {"inaccessible", [](Box* b) { b->qv_noacc_cond = true; }},
      {"not allowed by the form", [this](Box*) { form->qv_allow_calendar = false; }},
      {"a text box", [](Box* b) { b->SetControlSource("m_text"); }},
      {"no source", [](Box* b) { b->SetControlSource(""); }},
  };
  show();
  for (const auto& c : cases) {
    // One case forbids the calendar on the shared form; without this line the cases after it would
    // pass for the wrong reason.
    form->qv_allow_calendar = true;
    Box* b = box("m_date");
    c.set_up(b);
    bool opened = false;
    // Should a calendar open after all, releasing it ends its modal wait, so the test fails
    // instead of hanging.
    when_calendar_shows([&](qvCalendar& cal) {
      opened = true;
      cal.Release();
    });
    b->RightClick();
    // With no pop-up there is no modal wait, so the timer has not fired yet. Running it here makes
    // the check below mean something, and does so while the opened it refers to still exists.
    QApplication::processEvents();
    EXPECT_FALSE(opened) << c.why;
    EXPECT_TRUE(b->calendar_flags.empty()) << c.why;
  }
}

// The cases build on one another in the same box: 6 becomes 3, a second 3 changes nothing, a
// cancelled 9 leaves the 3, and 1.5 times 3 gives 4.5. Reordering them would change what counts as
// different.
TEST_F(TextBox, TheCalculatorsResultReplacesANumberOnlyWhenConfirmedAndDifferent) {
  scope.declare("m_qty", 6.0);
  Box* b = box("m_qty");
  show();
  b->LoadObj(2);
  struct Case {
    std::vector<const char*> keys;  // pressed on the calculator, the last one closing it
    const char* shown;
    bool assigned;
  } cases[] = {
      {{"3", "OK"}, "3", true},
      {{"3", "OK"}, "3", false},  // the same value is not assigned
      {{"9", "Cancel"}, "3", false},
      {{"1", ".", "5", "x", "3", "OK"}, "4.5", true},
  };
  for (const auto& c : cases) {
    // The counter runs on through the cases, so each one compares with its own starting point;
    // this is how the second "3" is seen not to be assigned.
    const int before = b->programmatic;
    when_calculator_shows([&](qvocx::CalculatorWindow& w) {
      for (const char* key : c.keys) w.button(key)->click();
    });
    b->RightClick();
    EXPECT_EQ(b->Text(), c.shown) << c.keys.front();
    EXPECT_EQ(b->programmatic > before, c.assigned) << c.keys.front();
  }
  EXPECT_TRUE(b->qv_ctrl_modif);
  EXPECT_FALSE(names::find_variable("qvocalculator")->value == names::Value(true)) << "released";
  form->qv_allow_calc = false;
  bool opened = false;
  when_calculator_shows([&](qvocx::CalculatorWindow& w) {
    opened = true;
    // Reached only if the calculator opens although it is forbidden; Cancel then ends the wait so
    // that the test can report it.
    w.button("Cancel")->click();
  });
  b->RightClick();
  QApplication::processEvents();
  EXPECT_FALSE(opened);
}
