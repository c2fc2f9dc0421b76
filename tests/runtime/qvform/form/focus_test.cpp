/*
 * Tests how a form moves the focus between its controls and which of them it validates on the way.
 * make_form turns a short string into a form of numbered controls and shows it, which already runs
 * one focus walk, so the tests set the focus and qv_lastvld themselves before the move they
 * examine. The probes write to one log shared by the whole program, which is why it is cleared
 * just before that move.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "runtime/qvform/form/focus_procedures.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

using Calls = std::vector<std::string>;

// A control that cannot take input itself but can be entered from another level (a grid
// of a sub-level).
class Entrance : public Probe {
 public:
  using Probe::Probe;
  // With these two answers the control is passed by a walk that starts on its own level (row "EF")
  // but entered by one that comes from level 1 (row "FDE").
  bool IsActive() override { return false; }
  bool CanActivate() override { return true; }
};

// Builds a form from a text of control kinds, one letter each, named c1, c2, ...:
// L label, F field, D disabled, H hidden, N closed by its condition, R read-only,
// Z zero wide, X a field whose validation fails, 2 a field of level 2, E an entrance of
// level 2.
std::unique_ptr<QVForm> make_form(const std::string& kinds) {
  auto form = std::unique_ptr<QVForm>(forms::create<QVForm>());
  // Probes are 22 high and placed 26 apart, so the height grows by 26 for each letter. Four
  // letters give 144, and the lowest field ends at 136 at most, which keeps it within reach of a
  // simulated mouse click.
  form->resize(200, 40 + 26 * static_cast<int>(kinds.size()));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string name = "c" + std::to_string(i + 1);
    const char k = kinds[i];
    // A label is no Probe: it logs nothing and ignores the switches below, but it still uses up a
    // position, so in "LDF" the last field is c3.
    if (k == 'L') {
      auto* label = new CQVLabel(form.get(), QString::fromStdString(name));
      label->SetName(name);
      continue;
    }
    Probe* p = k == 'E' ? new Entrance(form.get(), name, 2) : new Probe(form.get(), name, k == '2' ? 2 : 1);
    if (k == 'D') p->SetEnabled(false);
    if (k == 'H') p->SetVisible(false);
    if (k == 'N') p->qv_noacc_cond = true;
    if (k == 'R') p->setReadOnly(true);
    if (k == 'Z') p->SetWidth(0);
    if (k == 'X') p->valid = false;
  }
  // Numbering has to come after the last control is added and before Show, whose first focus walk
  // goes by these positions.
  number_positions(*form);
  form->Show();
  return form;
}

// The name "none" stands for a form without an active control, so a test can compare plain
// strings.
std::string focused(const QVForm& form) {
  const forms::Control* c = form.ActiveControl();
  return c ? c->Name() : "none";
}

class Focus : public testing::Test {
 protected:
  // The log is a static that outlives a test, so entries of an earlier one would otherwise be
  // counted here.
  void SetUp() override { calls().clear(); }
};

TEST_F(Focus, EveryWalkAsATableRow) {
  struct Case {
    const char* what;
    const char* kinds;
    const char* start;  // control that has the focus first, "" none
    int lastvld;        // qv_lastvld before the walk
    // The walk first tries position tab + offset and then goes on by step, which is -1 for a walk
    // backwards.
    int tab, offset, step;
    bool validate, wrap, same_level;
    bool result;
    const char* focus;  // afterwards
    int lastvld_after;
    Calls validated;
  };
  // In "FHNRZF", tab 1 and offset 1 begin at position 2; c2 to c5 cannot take the focus and are
  // validated, c6 is entered and qv_lastvld ends at 5. In "FD2", c2 is validated and c3 is on
  // another level: the walk answers false and the focus stays on c1, yet qv_lastvld has already
  // moved to 2.
  const Case cases[] = {
      {"SetFocus passes a label and a disabled field, validating them",
       "LDF",
       "",
       0,
       1,
       0,
       1,
       true,
       false,
       false,
       true,
       "c3",
       2,
       {"c2.ValidObj"}},
      {"the same without validation lowers qv_lastvld", "LDF", "", 2, 1, 0, 1, false, false, false, true, "c3", 0, {}},
      {"hidden, closed, read-only and zero-wide fields are skipped",
       "FHNRZF",
       "c1",
       1,
       1,
       1,
       1,
       true,
       false,
       false,
       true,
       "c6",
       5,
       {"c2.ValidObj", "c3.ValidObj", "c4.ValidObj", "c5.ValidObj"}},
      {"a failed validation on the way goes back to the failed field",
       "FXDF",
       "c1",
       1,
       1,
       1,
       1,
       true,
       false,
       false,
       true,
       "c2",
       1,
       {}},
      {"a walk backwards never validates; entering c1 lowers qv_lastvld",
       "FDDF",
       "c4",
       3,
       4,
       -1,
       -1,
       true,
       false,
       false,
       true,
       "c1",
       0,
       {}},
      {"wrap continues at the first tab position", "FFD", "c2", 2, 2, 1, 1, false, true, false, true, "c1", 0, {}},
      {"no wrap: nothing after the last control", "FFD", "c2", 2, 2, 1, 1, false, false, false, false, "c2", 2, {}},
      {"the same-level flag stops at another level",
       "FD2",
       "c1",
       1,
       1,
       1,
       1,
       true,
       false,
       true,
       false,
       "c1",
       2,
       {"c2.ValidObj"}},
      {"another level's control is entered when it can activate",
       "FDE",
       "c1",
       1,
       1,
       1,
       1,
       true,
       false,
       false,
       true,
       "c3",
       2,
       {"c2.ValidObj"}},
      {"the start level's inactive entrance is passed", "EF", "", 0, 1, 0, 1, false, false, false, true, "c2", 0, {}},
  };
  for (const Case& c : cases) {
    calls().clear();
    auto form = make_form(c.kinds);
    // Showing the form has placed the focus already, so a row without a start control must take it
    // away again.
    if (std::string(c.start).empty()) {
      form->move_focus(nullptr);
    } else {
      form->move_focus(form->member(c.start));
    }
    // Set after move_focus, because entering a control changes qv_lastvld and would overwrite the
    // row's starting value.
    form->qv_lastvld = c.lastvld;
    // Cleared a second time, since showing the form and moving the focus may have validated
    // fields.
    calls().clear();
    EXPECT_EQ(form->SetFocusEnabled(c.tab, c.offset, c.step, c.validate, c.wrap, c.same_level), c.result) << c.what;
    EXPECT_EQ(focused(*form), std::string(c.focus).empty() ? "none" : c.focus) << c.what;
    if (std::string(c.start).empty() && c.result == false) EXPECT_EQ(focused(*form), "none") << c.what;
    EXPECT_EQ(form->qv_lastvld, c.lastvld_after) << c.what;
    EXPECT_EQ(calls(), c.validated) << c.what;
    // A walk holds back other focus moves through this flag; left false, it would make the form
    // ignore later requests.
    EXPECT_TRUE(form->qv_setfocus_allowed) << c.what;
  }
}

TEST_F(Focus, AWalkWhileAnotherRunsDoesNothing) {
  auto form = make_form("FF");
  form->move_focus(form->member("c1"));
  // Stands for a walk in progress. A nested walk then answers true, as if it had succeeded, but
  // moves nothing.
  form->qv_setfocus_allowed = false;
  EXPECT_TRUE(form->SetFocusEnabled(1, 1, 1, true, false));
  EXPECT_EQ(focused(*form), "c1");
  IQVSetFocus(*form->control(2), *form);
  EXPECT_EQ(focused(*form), "c1") << "a request is ignored while focus moves are held";
  // The refused request leaves 1 here, one below the position of c2.
  EXPECT_EQ(form->qv_newlastvld, 1);
  EXPECT_FALSE(form->qv_manual_setfocus);
  form->qv_setfocus_allowed = true;
  form->control(2)->QVSetFocus();
  EXPECT_EQ(focused(*form), "c2");
  EXPECT_TRUE(form->qv_manual_setfocus);
}

// Show alone is enough: the walk starts at the label, validates nothing it can enter, and stops at
// c3 with qv_lastvld one below it.
TEST_F(Focus, FirstShowPlacesTheFocusByTheFormsWalk) {
  auto form = make_form("LDF");
  EXPECT_EQ(focused(*form), "c3");
  EXPECT_EQ(form->qv_lastvld, 2);
}

TEST_F(Focus, AClickOnALaterFieldWhileAnEarlierIsInvalidStaysOnTheInvalidOne) {
  auto form = make_form("FFFF");
  auto* second = static_cast<Probe*>(form->control(2));
  form->move_focus(second);
  // Qt reports a focus widget just for the active window, so the focusWidget check below depends
  // on this.
  QApplication::setActiveWindow(form.get());
  QTest::keyClicks(second, "bad");
  // Made invalid after it has the focus, so that leaving it is the first moment the failure
  // counts.
  second->valid = false;
  calls().clear();
  // Entering c4 means validating c2 and c3 in order; c2 fails first, which ends the pass and
  // brings the focus back.
  QTest::mouseClick(form->control(4)->widget(), Qt::LeftButton);
  EXPECT_EQ(focused(*form), "c2");
  EXPECT_EQ(QApplication::focusWidget(), second);
  EXPECT_EQ(calls(), (Calls{"c2.ValidObj"})) << "the third is never validated";
  EXPECT_TRUE(form->qv_exit_gotfocus);
  EXPECT_EQ(second->text(), "bad");
  second->valid = true;
  // With c2 valid the same click passes c2 and c3, so c4 is entered and qv_lastvld becomes 3.
  QTest::mouseClick(form->control(4)->widget(), Qt::LeftButton);
  EXPECT_EQ(focused(*form), "c4");
  EXPECT_EQ(form->qv_lastvld, 3);
}

TEST_F(Focus, WhenNothingBeforeTheFailedFieldCanTakeTheFocusTheFormStaysAndKeepsTheInput) {
  auto form = make_form("XF");
  ASSERT_EQ(focused(*form), "c1");
  auto* first = static_cast<Probe*>(form->control(1));
  first->setText("kept");
  // A disabled field can still fail its validation but cannot receive the focus, which leaves the
  // form no place to go back to.
  first->SetEnabled(false);
  // Zero marks c1 as not yet validated; otherwise entering c2 would have no reason to ask it.
  form->qv_lastvld = 0;
  // Entering c2 validates c1, which fails and cannot take the focus back.
  EXPECT_TRUE(form->move_focus(form->control(2)));
  EXPECT_EQ(focused(*form), "c2") << "the control being entered keeps the focus";
  // A forward walk from c1 fails on it and finds nothing before it.
  form->qv_lastvld = 0;
  EXPECT_FALSE(form->SetFocusEnabled(1, 0, 1, true, false));
  EXPECT_EQ(focused(*form), "c2");
  EXPECT_FALSE(form->Released());
  EXPECT_EQ(first->text(), "kept");
}

TEST_F(Focus, RestoreFocusAndPreviousTab) {
  auto form = make_form("LFF");
  form->move_focus(form->member("c3"));
  // SaveFocus takes a position, not a name. A label's position, another form's origin or -1 leaves
  // the focus where it is.
  form->SaveFocus(2);
  form->RestoreFocus();
  EXPECT_EQ(focused(*form), "c2");
  form->SaveFocus(1);
  form->RestoreFocus();
  EXPECT_EQ(focused(*form), "c2") << "a label's position restores nothing";
  form->SaveFocus(3);
  form->RestoreFocus("someoneelse");
  EXPECT_EQ(focused(*form), "c2") << "another form's origin";
  form->SaveFocus(-1);
  form->RestoreFocus();
  EXPECT_EQ(focused(*form), "c2");
  form->control(3)->QVGotFocus();
  EXPECT_EQ(form->qv_last_focus, 3);
  EXPECT_FALSE(form->PreviousTab(3));
  EXPECT_FALSE(form->PreviousTab(2));
}

// Being active needs all conditions at once: each of disabled, hidden, read-only and zero-wide is
// enough to refuse.
TEST_F(Focus, QVIsActiveTable) {
  auto form = make_form("FDHRZ");
  const std::pair<int, bool> rows[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}};
  for (const auto& [position, active] : rows) EXPECT_EQ(QVIsActive(*form->control(position)), active) << position;
}

}  // namespace
