/*
 * Drives a form of a label and three edits by Tab, clicks and direct calls, then checks where the
 * focus lands. A move asks Valid of the control losing it and When of the one getting it before it
 * raises LostFocus and GotFocus, and each of the four can make it fail. The controls write to one
 * shared event log, so the log is cleared once the form shows. ActiveControl and Qt's own focus
 * widget are both compared because they must agree.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/platform/forms/test_controls.h"

namespace {

using Log = std::vector<std::string>;

class FocusGate : public testing::Test {
 public:
  void SetUp() override {
    event_log().clear();
    form = forms::create<forms::Form>();
    form->resize(300, 200);
    label = new Caption(form, "lbl");
    // The order of creation is the Tab order the tests rely on: a, b, c.
    a = new Edit(form, "a");
    b = new Edit(form, "b");
    c = new Edit(form, "c");
  }
  void TearDown() override { delete form; }

  void show() {
    form->Show();
    QApplication::setActiveWindow(form);
    event_log().clear();
  }
  void tab(Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_Tab, m);
  }

  forms::Form* form = nullptr;
  Caption* label = nullptr;
  Edit *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(FocusGate, TheFirstShowPutsTheFocusOnTheFirstTabStopOnce) {
  form->Show();
  EXPECT_EQ(form->ActiveControl(), a);
  EXPECT_EQ(event_log(), (Log{"a.When", "a.GotFocus"}));
  form->Hide();
  form->Show();
  EXPECT_EQ(event_log().size(), 2u);
}

TEST_F(FocusGate, EventsRunInThePlatformsOrderOnTab) {
  show();
  tab();
  // KeyPress is logged as code and shift state, so 9/0 is a plain Tab.
  EXPECT_EQ(event_log(), (Log{"a.KeyPress 9/0", "a.Valid", "b.When", "a.LostFocus", "b.GotFocus"}));
  EXPECT_EQ(form->ActiveControl(), b);
  EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(FocusGate, TabSkipsLabelsDisabledAndHiddenControlsAndWraps) {
  b->SetEnabled(false);
  show();
  tab();
  EXPECT_EQ(form->ActiveControl(), c);
  c->SetVisible(false);
  b->SetEnabled(true);
  form->move_focus(b);
  tab();
  EXPECT_EQ(form->ActiveControl(), a) << "wraps round past the hidden c and the label";
  tab(Qt::ShiftModifier);
  EXPECT_EQ(form->ActiveControl(), b);
}

TEST_F(FocusGate, RefusalsKeepTheFocusWhereItIs) {
  struct Case {
    const char* what;
    std::function<void(FocusGate&)> refuse;
    // Tells the cases where the focus must still be on a from the one where it only must not be on
    // b.
    bool stays_on_a = true;  // a refusing GotFocus has moved the focus itself
  };
  const Case cases[] = {
      {"Valid of the control losing it", [](FocusGate& t) { t.a->valid = [] { return false; }; }},
      {"When of the control getting it", [](FocusGate& t) { t.b->when = [] { return false; }; }},
      {"GotFocus with NoDefault", [](FocusGate& t) { t.b->got_focus = [](Edit& e) { e.NoDefault(); }; }, false},
      {"LostFocus with NoDefault", [](FocusGate& t) { t.a->lost_focus = [](Edit& e) { e.NoDefault(); }; }},
  };
  for (const Case& k : cases) {
    SetUp();
    show();
    // Set only once the form shows, so the refusal meets the move to b and not the first focus.
    k.refuse(*this);
    EXPECT_FALSE(form->move_focus(b)) << k.what;
    EXPECT_NE(form->ActiveControl(), b) << k.what;
    EXPECT_NE(QApplication::focusWidget(), b) << k.what;
    if (k.stays_on_a) EXPECT_EQ(form->ActiveControl(), a) << k.what;
    TearDown();
  }
  // The last round deleted its form; the fixture's own TearDown needs a live one to delete.
  SetUp();
}

TEST_F(FocusGate, ARefusedClickNeverReachesTheControl) {
  show();
  a->valid = [] { return false; };
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_EQ(form->ActiveControl(), a);
  EXPECT_EQ(QApplication::focusWidget(), a);
  a->valid = [] { return true; };
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_EQ(form->ActiveControl(), c);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(form->ActiveControl(), c) << "a label takes no focus";
}

TEST_F(FocusGate, AGotFocusThatMovesTheFocusElsewhereWins) {
  show();
  c->got_focus = [this](Edit& e) {
    b->SetFocus();
    e.NoDefault();
  };
  // False although the focus did move: the answer says whether c got it, and c passed it on to b.
  EXPECT_FALSE(form->move_focus(c));
  EXPECT_EQ(form->ActiveControl(), b);
  EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(FocusGate, KeyPressMayRefuseAKeyAndTypingRaisesInteractiveChange) {
  show();
  QTest::keyClicks(a, "x");
  EXPECT_EQ(a->text(), "x");
  EXPECT_EQ(event_log(), (Log{"a.KeyPress 120/0", "a.InteractiveChange"}));
  a->refuse_keys = true;
  QTest::keyClicks(a, "y");
  EXPECT_EQ(a->text(), "x");
  // Ctrl+V reaches KeyPress as 22/2, so a control can refuse a paste as it refuses a typed letter.
  QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(event_log().back(), "a.KeyPress 22/2");
}

TEST_F(FocusGate, TheCloseBoxAsksQueryUnload) {
  struct Keeper : forms::Form {
    bool keep = true;
    void QueryUnload() override {
      if (keep) NoDefault();
    }
  };
  auto* keeper = forms::create<Keeper>();
  keeper->Show();
  keeper->close();
  EXPECT_FALSE(keeper->Released());
  keeper->keep = false;
  keeper->close();
  EXPECT_TRUE(keeper->Released());
  // No event loop runs here, so the deferred deletion of the released form has to be delivered by
  // hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
