// Option groups and check boxes: their stored values, the changes they report, their
// layout, and the indexes they check.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "platform/desktop/errors.h"
#include "platform/forms/text_measure.h"
#include "runtime/qvform/controls/cqvlabel.h"
#include "runtime/qvform/entry/cqvcheckbox.h"
#include "runtime/qvform/entry/cqvradiobutton.h"
#include "tests/runtime/qvform/entry/entry_fixture.h"

namespace {

// As generated forms fill them: the variable takes the stored value.
class Group : public CQvRadioButton {
 public:
  using CQvRadioButton::CQvRadioButton;
  void LoadLocalVar() override { GetValue(); }
};

class Check : public CQvCheckBox {
 public:
  using CQvCheckBox::CQvCheckBox;
  void LoadLocalVar() override { GetValue(); }
};

// Both helpers create controls on the fixture's form. Throughout the tests a forms::Variant means
// a position, the button number or the check state, while a names::Value means the stored value
// behind it.
class Choice : public EntryTest {
 protected:
  // The group comes back without values: the test adds one per button with AddData, and calls
  // InitControl or shows the form where it needs the layout or the default selection.
  Group* group(int buttons, int height = 60) {
    auto* g = new Group(form.get(), buttons);
    g->SetName("opgPay");
    g->setGeometry(10, 10, 150, height);
    return g;
  }
  // The order of the two AddData calls gives the states their meaning: the first value belongs to
  // state 0, unchecked, and the second to state 1, checked.
  Check* check(const names::Value& off, const names::Value& on) {
    auto* c = new Check(form.get(), "Paid");
    c->SetName("chkPaid");
    c->setGeometry(10, 100, 100, 24);
    c->AddData(off, "");
    c->AddData(on, "");
    c->InitControl();
    return c;
  }
};

}  // namespace

// Every button gets an equal share of the height: 60 / 3 = 20, so the tops are 20 apart. The first
// top lies 4 above the middle of its share: 10 - 4 = 6 for a share of 20, 15 - 4 = 11 for 30, and
// 12.5 - 4, taken up to 9, for 25.
TEST_F(Choice, AnOptionGroupLaysItsButtonsDownItsHeight) {
  struct Case {
    int buttons;
    int height;
    std::vector<int> tops;
  } cases[] = {{3, 60, {6, 26, 46}}, {2, 40, {6, 26}}, {1, 30, {11}}, {4, 100, {9, 34, 59, 84}}};
  for (const auto& c : cases) {
    Group* g = group(c.buttons, c.height);
    for (int i = 1; i <= c.buttons; ++i) g->AddData(static_cast<double>(i), "Option " + std::to_string(i));
    g->InitControl();
    for (int i = 1; i <= c.buttons; ++i) {
      EXPECT_EQ(g->Buttons(i)->y(), c.tops[static_cast<std::size_t>(i - 1)]) << c.buttons << " button " << i;
      EXPECT_EQ(g->Buttons(i)->x(), 10);
    }
    EXPECT_EQ(forms::to_int(g->Value()), 1) << "button 1 selected";
  }
}

TEST_F(Choice, AnOptionGroupsButtonsSizeThemselvesToTheMeasureOfTheirCaptions) {
  // The measure gives 7 per character and 15 per line, with "Transfer" fixed at 100 instead of 8 *
  // 7 = 56. That makes the widths independent of the fonts installed on the machine.
  const forms::FixedTextMeasure measure(7, 15, {{"Transfer", 100}});
  const forms::ScopedTextMeasure scoped(measure);
  Group* g = group(3);
  g->AddData(std::string("C"), "Cash");
  g->qvfontsize = 30;  // a font far bigger than the measure: the measure decides
  g->AddData(std::string("K"), "Card + fee");
  g->AddData(std::string("T"), "Transfer");
  g->InitControl();
  // "Cash" has 4 characters, so taking 28 off the width leaves the part that the style adds. The
  // other buttons must add the same part to their own captions: 70 for the ten characters of "Card
  // + fee".
  const int indicator = g->Buttons(1)->width() - 4 * 7;  // what the style puts beside the caption
  EXPECT_GT(indicator, 0);
  EXPECT_EQ(g->Buttons(2)->width(), indicator + 10 * 7);
  EXPECT_EQ(g->Buttons(3)->width(), indicator + 100) << "a text the measure names";
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(g->Buttons(i)->height(), g->Buttons(1)->height()) << "one line of the measure, whatever the font";
    EXPECT_EQ(g->Buttons(i)->x(), 10);
  }
  EXPECT_GE(g->Buttons(1)->height(), 15);
}

TEST_F(Choice, AnOptionGroupMatchesStoredValuesByTypeAndText) {
  Group* g = group(3);
  g->AddData(std::string("C"), "Cash");
  g->AddData(std::string("K  "), "Card");
  g->AddData(std::string("T"), "Transfer");
  g->InitControl();
  // The cases build on each other: a value that no button stores leaves the previous selection, so
  // 2.0 and "X" still expect button 3, which "T  " selected.
  struct Case {
    names::Value value;
    bool matches;
    int button;
  } cases[] = {
      {std::string("K"), true, 2},                     // trailing blanks do not count
      {std::string("T  "), true, 3}, {2.0, false, 3},  // a number is not a text
      {std::string("X"), false, 3},  {std::string("C"), true, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g->SetValue(c.value), c.matches) << names::to_text(c.value);
    EXPECT_EQ(g->qv_selected, c.value) << "kept as given, blanks and all";
    EXPECT_EQ(forms::to_int(g->Value()), c.button);
  }
  // Unlike SetValue, SetValidValue does not keep an unknown value: it gives back a stored one and
  // shows the message in a dialog. An empty message makes the same correction silently.
  EXPECT_EQ(g->SetValidValue(std::string("X"), "No such way to pay"), names::Value(std::string("C")));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "No such way to pay");
  g->SetValidValue(std::string("Z"), "");
  EXPECT_EQ(dialogs.shown().size(), 1u) << "no message, no box";
}

TEST_F(Choice, AnOptionGroupReportsAClickThatChangesTheStoredValue) {
  Group* g = group(3);
  for (const char* v : {"C", "K", "T"}) g->AddData(std::string(v), v);
  show();
  g->SetValue(names::Value(std::string("K")));
  // Loading records K as the old value and leaves the form unmarked, so the clicks below start
  // from a clean state. Button 2 already stands for K, and clicking it is no change; button 3 is.
  g->LoadObj(2);
  EXPECT_EQ(g->qv_oldvalue(), names::Value(std::string("K")));
  EXPECT_FALSE(form->qv_is_updated);
  QTest::mouseClick(g->Buttons(2), Qt::LeftButton);
  EXPECT_FALSE(g->qv_ctrl_modif) << "the same button";
  QTest::mouseClick(g->Buttons(3), Qt::LeftButton);
  EXPECT_EQ(forms::to_int(g->Value()), 3);
  EXPECT_TRUE(g->qv_ctrl_modif);
  EXPECT_FALSE(g->qv_field_saved);
  EXPECT_TRUE(form->qv_is_updated);
  EXPECT_EQ(form->ActiveControl(), g) << "the click came in through the form's gate";

  // With nothing selected, loading records nothing.
  Group* none = group(2);
  none->AddData(1.0, "one");
  none->SetValue(forms::Variant(0.0));
  // The flag is raised by hand so that a load that leaves it alone can be told from one that
  // clears it.
  form->qv_is_updated = true;
  none->LoadObj(2);
  EXPECT_TRUE(form->qv_is_updated);
  EXPECT_EQ(none->qv_oldvalue(), names::Value(std::string()));
}

TEST_F(Choice, AnOptionGroupChecksItsIndexes) {
  Group* g = group(2);
  g->AddData(std::string("A"), "A");
  g->AddData(std::string("B"), "B");
  // The group has room for one value per button. The third is refused with a run-time error whose
  // message names the control, and the count stays at 2.
  try {
    g->AddData(std::string("C"), "C");
    FAIL() << "a third value for two buttons";
  } catch (const desktop::RuntimeError& e) {
    EXPECT_NE(e.message().find("opgPay"), std::string::npos) << e.message();
  }
  EXPECT_EQ(g->qv_data_items(), 2);
  g->SetValue(forms::Variant(5.0));  // past the buttons
  EXPECT_EQ(forms::to_int(g->Value()), 0);
  // With no button selected there is no stored value to look up, so StoredValue falls back to what
  // qv_selected holds.
  g->qv_selected = std::string("kept");
  EXPECT_EQ(g->StoredValue(), names::Value(std::string("kept")));

  Group* empty = group(0);
  empty->InitControl();  // no buttons: no layout, no division
  EXPECT_FALSE(empty->SetValue(names::Value(std::string())));
  // Without any stored value there is nothing to correct to, so the result is the empty text.
  EXPECT_EQ(empty->SetValidValue(std::string("A"), ""), names::Value(std::string()));
}

TEST_F(Choice, AnOptionGroupsTitleFollowsItsVisibilityAndSetFocusGoesToButtonOne) {
  auto* title = new CQVLabel(form.get(), "Payment");
  title->SetName("lblPay");
  Group* g = group(3);
  for (const char* v : {"C", "K", "T"}) g->AddData(std::string(v), v);
  // The group finds its title by the label's name, so this text must equal the one given to
  // SetName above.
  g->qvtitleinstance = "lblPay";
  show();
  // The visibility is changed once by property name and once by method, since the title has to
  // follow on both ways.
  g->set_property("Visible", false);
  EXPECT_FALSE(title->Visible());
  g->SetVisible(true);
  EXPECT_TRUE(title->Visible());
  // Button 3 is selected before the focus arrives, so focus and selection can be told apart: the
  // focus goes to button 1 while the value stays 3.
  g->SetValue(forms::Variant(3.0));
  g->SetFocus();
  EXPECT_EQ(form->ActiveControl(), g);
  EXPECT_EQ(g->FocusedButton(), 1);
  EXPECT_EQ(forms::to_int(g->Value()), 3) << "the selection stays";
}

TEST_F(Choice, ACheckBoxStandsForItsTwoStoredValues) {
  Check* c = check(std::string("N"), std::string("S"));
  EXPECT_EQ(forms::to_int(c->Value()), 0);
  EXPECT_TRUE(c->SetValue(names::Value(std::string("S"))));
  EXPECT_EQ(forms::to_int(c->Value()), 1);
  EXPECT_TRUE(c->isChecked());
  // The Variant sets the state, and StoredValue and GetValue then translate state 0 into the first
  // stored value, "N".
  c->SetValue(forms::Variant(0.0));
  EXPECT_EQ(c->StoredValue(), names::Value(std::string("N")));
  EXPECT_EQ(c->GetValue(), names::Value(std::string("N")));
  // ValToText turns a stored value into a state: 0 or 1 for the two known values, with trailing
  // blanks ignored, and 2 for anything else. The number 1.0 gives 2 as well, because the stored
  // values are texts.
  struct Case {
    names::Value value;
    int state;
  } cases[] = {{std::string("S "), 1}, {std::string("N"), 0}, {std::string("X"), 2}, {1.0, 2}};
  for (const auto& k : cases) EXPECT_EQ(c->ValToText(k.value), k.state) << names::to_text(k.value);
  EXPECT_EQ(c->TextToVal(1, "CHAR", 1), names::Value(std::string("S")));
  // A state without a stored value gives the empty value of the named type: three blanks for CHAR
  // with width 3, and 0 for INT.
  EXPECT_EQ(c->TextToVal(2, "CHAR", 3), names::Value(std::string("   ")));
  EXPECT_EQ(c->TextToVal(-1, "INT", 0), names::Value(0.0));

  // An unknown value is reported by the false result, yet it stays in qv_selected as it was given.
  EXPECT_FALSE(c->SetValue(names::Value(std::string("X"))));
  EXPECT_EQ(c->qv_selected, names::Value(std::string("X")));
  c->SetValue(names::Value(std::string("S")));
  // The box stood at "S" just before, so the "N" returned here is the first stored value and not
  // the current one, and the state follows it to 0.
  EXPECT_EQ(c->SetValidValue(std::string("X"), "Paid is S or N"), names::Value(std::string("N")));
  EXPECT_EQ(forms::to_int(c->Value()), 0);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Paid is S or N");
}

TEST_F(Choice, ACheckBoxLoadedCheckedReportsItsUnchecking) {
  Check* c = check(0.0, 1.0);
  show();
  c->SetValue(names::Value(1.0));
  form->qv_is_updated = true;
  c->LoadObj(2);
  EXPECT_TRUE(form->qv_is_updated) << "a check box's loading leaves the form's flag";
  EXPECT_EQ(c->qv_oldvalue(), names::Value(1.0));
  // The flag is lowered again after the load so that the click alone can account for its being
  // raised below.
  form->qv_is_updated = false;
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));  // on the box itself
  EXPECT_EQ(forms::to_int(c->Value()), 0);
  EXPECT_TRUE(c->qv_ctrl_modif);
  EXPECT_TRUE(form->qv_is_updated);
}

// The box gets no values at first and then a single date. The type of that first value decides
// which empty value stands in for a missing one: the empty text before it is added, the empty date
// after.
TEST_F(Choice, ACheckBoxWithoutItsTwoValuesGivesTheEmptyValue) {
  auto* c = new Check(form.get());
  EXPECT_EQ(c->StoredValue(), names::Value(std::string()));
  c->AddData(values::Date{2024, 1, 1}, "");
  c->SetValue(forms::Variant(1.0));
  EXPECT_EQ(c->StoredValue(), names::Value(values::Date{})) << "no second value: the empty date";
  EXPECT_EQ(c->GetValue(), names::Value(values::Date{})) << "the form reads a date";
  c->SetValue(forms::Variant(2.0));
  EXPECT_EQ(c->TextToVal(2, "DATE", 8), names::Value(values::Date{}));
  c->LoadOld();  // state 2: nothing to load
  // The one stored date belongs to state 0. The empty date is not stored for state 1, although
  // StoredValue gives it there, so it reads as state 2.
  EXPECT_EQ(c->ValToText(values::Date{2024, 1, 1}), 0);
  EXPECT_EQ(c->ValToText(values::Date{}), 2);
}
