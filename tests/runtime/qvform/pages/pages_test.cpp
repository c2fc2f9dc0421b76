// The page frame: its map of logical pages, its validation and focus walks over fields
// that record what is asked of them, and its pages' activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "runtime/qvform/pages/cqvtab.h"
#include "runtime/qvform/pages/cqvtabpage.h"
#include "runtime/qvform/pages/tab_strip.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

using Calls = std::vector<std::string>;

// A form with a field before the page frame ("head") and one after it ("tail"), and a
// frame of pages p1, p2, p3, each with fields a, b, c ("p2b" is page 2's second field).
class PageFrame : public testing::Test {
 protected:
  // The validation walk test calls this again for each of its cases, so it has to start everything
  // over: it empties the call record, replaces the form and points frame at the new page frame.
  void SetUp() override {
    calls().clear();
    form.reset(forms::create<QVForm>());
    form->resize(400, 300);
    new Probe(form.get(), "head");
    frame = new CQVTab(form.get());
    frame->setGeometry(10, 40, 380, 200);
    new Probe(form.get(), "tail");
    for (int n = 1; n <= 3; ++n) {
      CQVTabPage* page = frame->QvAddPage(n, "p" + std::to_string(n));
      for (const char* field : {"a", "b", "c"}) new Probe(page, "p" + std::to_string(n) + field);
    }
    number_positions(*form);
    for (int p = 1; p <= 3; ++p) number_page(p);
    form->qv_init_activate = false;
  }

  // Gives the controls of page n their position on that page, counted from 1, as order and tab
  // index alike: p2a is 1, p2b 2, p2c 3. The walks name fields by these numbers. A removed page
  // comes back null and is left alone.
  void number_page(int n) {
    CQVTabPage* page = frame->QvPagesPublic(n);
    if (!page) return;
    for (int p = 1; p <= page->ControlCount(); ++p) {
      CQVControl* c = qv_control(*page, p);
      c->qvobjorder = p;
      c->SetTabIndex(p);
    }
  }

  // The path is page, then field, as in "p1.p1b". The result is null for anything that is not a
  // Probe, and the tests use it unchecked, so the path must exist.
  Probe* field(const std::string& path) { return dynamic_cast<Probe*>(frame->member_path(path)); }

  std::string focused() const {
    const forms::Control* c = form->ActiveControl();
    return c ? c->Name() : "none";
  }

  // Entry n - 1 belongs to logical page n and holds its physical position, counted from 1; 0 marks
  // a number that was skipped and -1 a removed page. This is a copy, so a test that alters the map
  // writes to frame->qvpagemapa.
  std::vector<int> map() const { return frame->qvpagemapa; }

  std::unique_ptr<QVForm> form;
  CQVTab* frame = nullptr;
};

TEST_F(PageFrame, ThePageMapFollowsAddingAdoptingAndRemoving) {
  EXPECT_EQ(map(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(frame->qvpagecount, 3);
  EXPECT_EQ(frame->ActivePage(), 1);
  EXPECT_TRUE(frame->tabs().bold(0)) << "the first page added is in front, its caption bold";
  EXPECT_FALSE(frame->tabs().bold(1));
  EXPECT_EQ(frame->PageExist("P2"), 2);
  EXPECT_EQ(frame->PageExist("p9"), 0);

  // Adopting a page by its name still counts.
  EXPECT_EQ(frame->QvAddPage(4, "p2"), frame->QvPagesPublic(2));
  // Logical pages 2 and 4 now share physical page 2. qvpagecount counts logical pages and rises to
  // 4, while PageCount counts physical ones and stays 3.
  EXPECT_EQ(map(), (std::vector<int>{1, 2, 3, 2}));
  EXPECT_EQ(frame->qvpagecount, 4);
  EXPECT_EQ(frame->PageCount(), 3);
}

TEST_F(PageFrame, ARemovedPageIsNoPageAndTheLaterOnesMoveDown) {
  CQVTabPage* third = frame->QvPagesPublic(3);
  frame->QvRemovePage(2);
  // Logical numbers do not shift: entry 2 turns to -1 and entry 3 drops from physical 3 to 2.
  EXPECT_EQ(map(), (std::vector<int>{1, -1, 2}));
  EXPECT_EQ(frame->qvpagecount, 2);
  EXPECT_EQ(frame->PageCount(), 2);
  frame->QvRemovePage(2);  // again: nothing
  EXPECT_EQ(map(), (std::vector<int>{1, -1, 2}));
  EXPECT_EQ(frame->qvpagecount, 2);

  EXPECT_EQ(frame->QvPagesPublic(2), nullptr);
  // The two lookups part ways on a removed page: QvPagesPublic answers null, QvPages falls back on
  // the first page.
  EXPECT_EQ(frame->QvPages(2), frame->QvPagesPublic(1));
  EXPECT_EQ(frame->QvPagesPublic(3), third);
  // The page keeps its logical number 3 although it is now the second tab, index 1 in the strip.
  EXPECT_EQ(third->PageOrder(), 3);
  EXPECT_TRUE(frame->ValidPage(2));
  EXPECT_EQ(frame->tabs().count(), 2);
  EXPECT_EQ(frame->tabs().caption(1).toStdString(), "p3");
}

TEST_F(PageFrame, RemovingTheActivePagePutsTheNextInFrontWithItsCaptionBold) {
  frame->SetActivePage(2);
  frame->QvRemovePage(2);
  EXPECT_EQ(frame->ActivePage(), 3);
  // The strip has closed up, so logical page 3 is at index 1.
  EXPECT_TRUE(frame->tabs().bold(1));
  EXPECT_FALSE(frame->tabs().bold(0));
}

TEST_F(PageFrame, ASkippedLogicalNumberCountsAsRemoved) {
  frame->QvAddPage(6, "p6");
  // Pages 4 and 5 were passed over and get 0; page 6 is the fourth physical page.
  EXPECT_EQ(map(), (std::vector<int>{1, 2, 3, 0, 0, 4}));
  EXPECT_EQ(frame->QvPagesPublic(5), nullptr);
  EXPECT_EQ(frame->QvPages(5), frame->QvPagesPublic(1));
  EXPECT_FALSE(frame->SetActivePage(5));
  // Index 4 is logical page 5, and there are four physical pages, so 9 points at none of them.
  frame->qvpagemapa[4] = 9;  // an entry past the physical pages
  EXPECT_FALSE(frame->ValidPage(5));
  EXPECT_EQ(frame->QvPages(5), frame->QvPagesPublic(1));
}

// One ValidContainer call with the frame's marks before and after it. qv_lastpgvld is the last
// page validated to its end, qv_lastfdvld the last field validated on the page after it: entering
// page 2 at field 3 from 0, 0 validates p1a to p1c, p2a and p2b and leaves 1, 2. A walk through
// the last page ends on that page itself, at 3, 3.
struct WalkCase {
  const char* what;
  const char* kind;
  int page;
  int inner;
  int lastpgvld;
  int lastfdvld;
  const char* failing;  // the field whose validation fails; "" none
  bool remove_page_2;
  Calls validated;
  int result;
  int lastpgvld_after;
  int lastfdvld_after;
};

TEST_F(PageFrame, TheValidationWalkCoversTheRangeOfItsKind) {
  const WalkCase cases[] = {
      {"entering page 2 at its third field", "STEP_INTO", 2, 3, 0, 0, "", false,
       {"p1a", "p1b", "p1c", "p2a", "p2b"}, 0, 1, 2},
      {"moving inside page 2", "IN", 2, 3, 1, 0, "", false, {"p2a", "p2b"}, 0, 1, 2},
      {"moving back before the last validated field", "IN", 2, 2, 1, 3, "", false, {}, 0, 1, 1},
      {"leaving from page 2's first field", "STEP_OUT", 0, 0, 1, 1, "", false,
       {"p2b", "p2c", "p3a", "p3b", "p3c"}, 0, 3, 3},
      {"passing over every page", "SKIP_OVER", 0, 0, 0, 0, "", false,
       {"p1a", "p1b", "p1c", "p2a", "p2b", "p2c", "p3a", "p3b", "p3c"}, 0, 3, 3},
      {"a field of page 3 fails", "SKIP_OVER", 0, 0, 0, 0, "p3b", false,
       {"p1a", "p1b", "p1c", "p2a", "p2b", "p2c", "p3a", "p3b"}, -2, 2, 1},
      {"passing over after page 2 is removed", "SKIP_OVER", 0, 0, 0, 0, "", true,
       {"p1a", "p1b", "p1c", "p3a", "p3b", "p3c"}, 0, 3, 3},
      {"entering the last page after page 2 is removed", "STEP_INTO", 3, 2, 0, 0, "", true,
       {"p1a", "p1b", "p1c", "p3a"}, 0, 1, 1},
  };
  for (const WalkCase& c : cases) {
    // A removed page, an invalid field or the marks of one case would otherwise carry over into
    // the next.
    SetUp();
    form->Show();
    if (c.remove_page_2) frame->QvRemovePage(2);
    // The second character is the page's digit, so "p3b" becomes the path "p3.p3b".
    if (*c.failing) field(std::string("p") + c.failing[1] + "." + c.failing)->valid = false;
    if (c.page > 0) frame->SetActivePage(c.page);
    // Set after SetActivePage, because turning the page moves these marks too. The record is
    // cleared last, so it holds just what ValidContainer asks of the fields.
    frame->qv_lastpgvld = c.lastpgvld;
    frame->qv_lastfdvld = c.lastfdvld;
    calls().clear();
    const int result = frame->ValidContainer(c.kind, c.page, c.inner, 2);
    Calls validated;
    for (const std::string& call : calls())
      if (call.ends_with(".ValidObj")) validated.push_back(call.substr(0, call.find('.')));
    EXPECT_EQ(validated, c.validated) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(frame->qv_lastpgvld, c.lastpgvld_after) << c.what;
    EXPECT_EQ(frame->qv_lastfdvld, c.lastfdvld_after) << c.what;
    // A failing field brings its page to the front and takes the focus, even when the walk started
    // with another page active.
    if (*c.failing) {
      EXPECT_EQ(frame->ActivePage(), c.failing[1] - '0') << c.what;
      EXPECT_EQ(focused(), c.failing) << c.what;
    }
  }
}

TEST_F(PageFrame, AFailingFieldThatNothingCanTakeTheFocusFromLeavesTheFormOpen) {
  form->Show();
  // Page 1 is left without an enabled field, and on page 2 the one enabled field, p2c, comes after
  // the failing p2b.
  for (const char* name : {"p1a", "p1b", "p1c"}) field(std::string("p1.") + name)->SetEnabled(false);
  field("p2.p2a")->SetEnabled(false);
  field("p2.p2b")->valid = false;
  field("p2.p2b")->SetEnabled(false);
  // The walk forward from page 1 meets p2b, which fails, and nothing before it is active.
  EXPECT_FALSE(frame->SetFocusEnabled(1, 1, 0, 1));
  EXPECT_FALSE(form->Released());
}

TEST_F(PageFrame, CtrlTabGoesToTheNextPageAndFromTheLastToTheFirst) {
  form->Show();
  const std::vector<std::pair<int, int>> steps{{1, 2}, {2, 3}, {3, 1}};
  for (const auto& [from, to] : steps) {
    frame->SetActivePage(from);
    CQVTabPage* page = frame->QvPagesPublic(from);
    // KeyPress runs inside raise_event because that call's answer tells whether the key is passed
    // on.
    const bool went_on = page->raise_event([page] { page->KeyPress(148, 2); });
    EXPECT_FALSE(went_on) << from;  // the key goes no further
    EXPECT_EQ(frame->ActivePage(), to) << from;
    // Every caption is checked, so a page left behind with a bold caption shows up. Tabs count
    // from 0, pages from 1.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(frame->tabs().bold(n - 1), n == to) << from << " tab " << n;
  }
  // After page 2 is removed, Ctrl+Tab on page 1 goes to page 3.
  frame->SetActivePage(1);
  frame->QvRemovePage(2);
  frame->QvPagesPublic(1)->KeyPress(148, 2);
  EXPECT_EQ(frame->ActivePage(), 3);
}

TEST_F(PageFrame, ActivationPlacesTheFocusByWhereItComesFrom) {
  form->Show();
  frame->SetActivePage(1);
  field("p1.p1b")->SetFocus();
  // Called by hand, it leaves page 1 remembering position 2, that of p1b; the return from page 3
  // below depends on it.
  field("p1.p1b")->QVGotFocus();  // as the generated field's GotFocus does
  EXPECT_EQ(focused(), "p1b");
  EXPECT_EQ(frame->QvPagesPublic(1)->qv_last_focus, 2);
  frame->SetActivePage(3);
  EXPECT_EQ(focused(), "p3a");
  frame->SetActivePage(1);  // back from a later page: the remembered field
  EXPECT_EQ(focused(), "p1b");
  frame->SetActivePage(2);  // forward: the first active field
  EXPECT_EQ(focused(), "p2a");
  EXPECT_EQ(frame->qvoldpage, 2);
  // Going forward to page 2 has validated page 1 to its end, so the mark stands at 1.
  EXPECT_EQ(frame->qv_lastpgvld, 1);
}

TEST_F(PageFrame, LoadingTakesEveryPageWhenInsertingAndOtherwiseFromTheActiveOne) {
  form->qv_curr_level = 1;
  form->qv_top_level = 1;
  for (const auto& [mode, expected] :
       std::vector<std::pair<std::string, Calls>>{{"INS", {"p1a", "p1b", "p1c", "p2a", "p2b", "p2c", "p3a", "p3b", "p3c"}},
                                                  {"UPD", {"p2a", "p2b", "p2c", "p3a", "p3b", "p3c"}}}) {
    // Page 2 is active in both rounds, so the mode alone decides whether the fields of page 1 are
    // loaded. The page is turned before the record is cleared, which keeps the activation's calls
    // out of it.
    frame->SetActivePage(2);
    form->qv_mode = mode;
    calls().clear();
    frame->LoadObj(1);
    Calls loaded;
    for (const std::string& call : calls())
      if (call.find(".LoadObj") != std::string::npos) loaded.push_back(call.substr(0, call.find('.')));
    EXPECT_EQ(loaded, expected) << mode;
  }
}

TEST_F(PageFrame, TheTabsWrapIntoRowsWhenTheyDoNotFit) {
  form->Show();
  EXPECT_EQ(frame->tabs().rows(), 1);
  for (int n = 4; n <= 12; ++n) frame->QvAddPage(n, "A long page caption " + std::to_string(n));
  // Lets pending events run before the rows are counted.
  QApplication::processEvents();
  EXPECT_GT(frame->tabs().rows(), 2);
  for (int i = 0; i < frame->tabs().count(); ++i)
    EXPECT_LE(frame->tabs().tab_rect(i).right(), frame->tabs().width()) << i;
}

TEST_F(PageFrame, AClickOnATabMakesItsPageActive) {
  form->Show();
  // Index 2 is the third tab, so page 3 comes to the front and its first field takes the focus.
  QTest::mouseClick(&frame->tabs(), Qt::LeftButton, {}, frame->tabs().tab_rect(2).center());
  EXPECT_EQ(frame->ActivePage(), 3);
  EXPECT_TRUE(frame->tabs().bold(2));
  EXPECT_EQ(focused(), "p3a");
}

TEST_F(PageFrame, FieldsOfPagesAreReachedByTheirPath) {
  EXPECT_EQ(form->member_path("p2.p2c"), nullptr);  // the frame has no name yet
  frame->SetName("pgf1");
  // From the form the path starts with the frame's name, from the frame with the page's; both
  // reach the same field.
  EXPECT_EQ(form->member_path("pgf1.p2.p2c"), field("p2.p2c"));
}

}  // namespace
