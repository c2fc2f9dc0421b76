// The form's Tab walk and focus gate over a control that holds pages of controls: the
// controls of the page that shows stand in the frame's place, a page that does not show
// gives no focus, and a click on a page's control asks what a click on the form asks.
#include "platform/forms/tab_walk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/platform/forms/test_controls.h"

namespace {

using Log = std::vector<std::string>;

// a, then a frame of two pages (p1a, p1b; p2a, p2b), then z.
class PagesOnAForm : public testing::Test {
 public:
  void SetUp() override {
    event_log().clear();
    form = forms::create<forms::Form>();
    form->resize(300, 280);
    a = new Edit(form, "a");
    frame = new Pages(form, "pgf");
    z = new Edit(form, "z");
    z->move(10, 240);
    page1 = frame->add_page("page1");
    p1a = new Edit(page1, "p1a");
    p1b = new Edit(page1, "p1b");
    page2 = frame->add_page("page2");
    p2a = new Edit(page2, "p2a");
    p2b = new Edit(page2, "p2b");
  }
  void TearDown() override { delete form; }

  void show() {
    form->Show();
    QApplication::setActiveWindow(form);
    event_log().clear();
  }
  std::string focused() const { return form->ActiveControl() ? form->ActiveControl()->Name() : "none"; }
  // Tab (or Shift+Tab) once from the focused widget; the name of the control that has the focus then.
  std::string tab(bool forward = true) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) return "no focus widget";
    QTest::keyClick(w, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    return focused();
  }

  forms::Form* form = nullptr;
  Edit *a = nullptr, *z = nullptr;
  Pages* frame = nullptr;
  Page *page1 = nullptr, *page2 = nullptr;
  Edit *p1a = nullptr, *p1b = nullptr, *p2a = nullptr, *p2b = nullptr;
};

// The names of the walk's controls, in order.
Log names_of(const forms::TabWalk& walk) {
  Log names;
  for (const forms::Control* c : walk.controls()) names.push_back(c->Name());
  return names;
}

TEST_F(PagesOnAForm, TheWalkTakesTheShownPagesControlsInTheFramesPlace) {
  EXPECT_EQ(names_of(forms::TabWalk(*form)), (Log{"a", "p1a", "p1b", "z"}));
  frame->show_page(page2);
  EXPECT_EQ(names_of(forms::TabWalk(*form)), (Log{"a", "p2a", "p2b", "z"}));

  // Tab indexes order a page's controls as they order the form's.
  p2a->SetTabIndex(5);
  const forms::TabWalk walk(*form);
  EXPECT_EQ(walk.controls()[1], p2b);
  EXPECT_EQ(walk.start_of(p2a, true), 2);
  EXPECT_EQ(walk.start_of(p1b, true), 0) << "a hidden page's control goes on before the shown page";
  EXPECT_EQ(walk.start_of(p1b, false), 3) << "and back from after it";
  EXPECT_EQ(walk.start_of(nullptr, true), -1);
  EXPECT_EQ(walk.start_of(nullptr, false), 4);
}

TEST_F(PagesOnAForm, TabAndShiftTabGoThroughTheShownPageAndOn) {
  show();
  ASSERT_EQ(focused(), "a");
  EXPECT_EQ(tab(), "p1a");
  EXPECT_EQ(event_log(), (Log{"a.KeyPress 9/0", "a.Valid", "p1a.When", "a.LostFocus", "p1a.GotFocus"}));
  EXPECT_EQ(tab(), "p1b");
  EXPECT_EQ(tab(), "z") << "from the page's last control on to the control after the frame";
  EXPECT_EQ(tab(), "a") << "wrapping round";
  EXPECT_EQ(tab(false), "z");
  EXPECT_EQ(tab(false), "p1b") << "back into the frame at the page's last control";
  EXPECT_EQ(tab(false), "p1a");
  EXPECT_EQ(tab(false), "a");

  p1b->SetEnabled(false);
  frame->show_page(page2);
  form->move_focus(a);
  EXPECT_EQ(tab(), "p2a") << "the page that shows now";
  EXPECT_EQ(tab(), "p2b");
  EXPECT_EQ(tab(), "z");
}

TEST_F(PagesOnAForm, AControlOfAPageThatDoesNotShowTakesNoFocus) {
  show();
  EXPECT_FALSE(form->move_focus(p2a));
  EXPECT_EQ(focused(), "a");
  EXPECT_TRUE(event_log().empty()) << "nothing is asked";

  // The focus stays on a control whose page was put away: Tab goes on into the page that
  // shows (the key reaches the form from wherever Qt put its own focus meanwhile).
  ASSERT_TRUE(form->move_focus(p1b));
  frame->show_page(page2);
  form->tab_to_next(true);
  EXPECT_EQ(focused(), "p2a");
  ASSERT_TRUE(form->move_focus(p2b));
  frame->show_page(page1);
  form->tab_to_next(false);
  EXPECT_EQ(focused(), "p1b");
}

TEST_F(PagesOnAForm, AClickOnAPagesControlIsGatedAsOnTheForm) {
  show();
  a->valid = [] { return false; };
  QTest::mouseClick(p1b, Qt::LeftButton);
  EXPECT_EQ(focused(), "a");
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(event_log(), (Log{"a.Valid"}));
  a->valid = [] { return true; };
  p1b->when = [] { return false; };
  QTest::mouseClick(p1b, Qt::LeftButton);
  EXPECT_EQ(focused(), "a");
  p1b->when = [] { return true; };
  event_log().clear();
  QTest::mouseClick(p1b, Qt::LeftButton);
  EXPECT_EQ(focused(), "p1b");
  EXPECT_EQ(QApplication::focusWidget(), p1b);
  EXPECT_EQ(event_log(), (Log{"a.Valid", "p1b.When", "a.LostFocus", "p1b.GotFocus"}));
}

TEST_F(PagesOnAForm, AGotFocusThatSendsTheFocusBackWinsWithoutRefusing) {
  // As a page frame's validation does: a control before the one entered fails and gets
  // the focus back from inside the entered control's GotFocus.
  show();
  ASSERT_TRUE(form->move_focus(p1a));
  z->got_focus = [this](Edit&) { p1a->SetFocus(); };
  EXPECT_FALSE(form->move_focus(z));
  EXPECT_EQ(focused(), "p1a");
  EXPECT_EQ(QApplication::focusWidget(), p1a);
}

TEST_F(PagesOnAForm, TheFirstFocusMayLieOnAPage) {
  a->SetTabIndex(9);
  form->Show();
  EXPECT_EQ(focused(), "p1a");
}

}  // namespace
