// The form's Tab key over a page frame: the active page's fields in the frame's place,
// each entry validating through the frame's walk, on to the field after the frame, back
// into the frame, and Ctrl+Tab to the next page.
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

// head, a frame of pages p1 and p2 with fields a, b, c each ("p2b"), then tail.
class TabOverPages : public testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    form.reset(forms::create<QVForm>());
    form->resize(400, 320);
    new Probe(form.get(), "head");
    frame = new CQVTab(form.get());
    frame->setGeometry(10, 40, 380, 200);
    auto* tail = new Probe(form.get(), "tail");
    tail->move(10, 280);
    for (int n = 1; n <= 2; ++n) {
      CQVTabPage* page = frame->QvAddPage(n, "p" + std::to_string(n));
      for (const char* name : {"a", "b", "c"}) new Probe(page, "p" + std::to_string(n) + name);
    }
    number_positions(*form);
    // On a page: qvobjorder the position on the page, qv_ctrl_frmno the frame's on the form.
    for (int n = 1; n <= 2; ++n) {
      CQVTabPage* page = frame->QvPagesPublic(n);
      for (int p = 1; p <= page->ControlCount(); ++p) {
        CQVControl* c = qv_control(*page, p);
        c->qvobjorder = p;
        c->SetTabIndex(p);
        c->qv_ctrl_frmno = frame->qvobjorder;
      }
    }
    form->Show();
    QApplication::setActiveWindow(form.get());
    form->qv_init_activate = false;
  }

  Probe* field(const std::string& name) { return dynamic_cast<Probe*>(frame->member_path(name.substr(0, 2) + "." + name)); }
  std::string focused() const {
    const forms::Control* c = form->ActiveControl();
    return c ? c->Name() : "none";
  }
  // The key on the widget that has Qt's focus; the field that has the form's focus then.
  std::string key(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) return "no focus widget";
    QTest::keyClick(w, Qt::Key_Tab, modifiers);
    return focused();
  }
  // The fields validated since the last call.
  Calls validated() {
    Calls out;
    for (const std::string& call : calls())
      if (call.ends_with(".ValidObj")) out.push_back(call.substr(0, call.find('.')));
    calls().clear();
    return out;
  }

  std::unique_ptr<QVForm> form;
  CQVTab* frame = nullptr;
};

TEST_F(TabOverPages, TabWalksTheActivePageAndOnValidatingWhatItLeaves) {
  ASSERT_EQ(focused(), "head");
  calls().clear();
  struct Step {
    const char* to;
    Calls validated;
  };
  const Step steps[] = {
      {"p1a", {"head"}},
      {"p1b", {"p1a"}},
      {"p1c", {"p1b"}},
      // Leaving the frame validates the rest of its pages.
      {"tail", {"p1c", "p2a", "p2b", "p2c"}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(key(), s.to);
    EXPECT_EQ(QApplication::focusWidget(), form->ActiveControl()->widget()) << s.to;
    EXPECT_EQ(validated(), s.validated) << s.to;
  }
  EXPECT_EQ(frame->ActivePage(), 1) << "Tab never turns the page";
  EXPECT_EQ(key(Qt::ShiftModifier), "p1c") << "back into the frame at the active page's last field";
  EXPECT_EQ(key(Qt::ShiftModifier), "p1b");
  EXPECT_TRUE(validated().empty()) << "going back validates nothing";
}

TEST_F(TabOverPages, AFieldOfAnotherPageThatFailsOnTheWayOutTakesTheFocusOnItsPage) {
  field("p2b")->valid = false;
  for (int i = 0; i < 3; ++i) key();
  ASSERT_EQ(focused(), "p1c");
  EXPECT_EQ(key(), "p2b");
  EXPECT_EQ(frame->ActivePage(), 2);
  EXPECT_TRUE(frame->tabs().bold(1));
  EXPECT_FALSE(frame->tabs().bold(0));
  EXPECT_EQ(QApplication::focusWidget(), field("p2b"));
  field("p2b")->valid = true;
  calls().clear();
  EXPECT_EQ(key(), "p2c");
  EXPECT_EQ(key(), "tail");
}

TEST_F(TabOverPages, AClickPastAFailingFieldOfAPageLeavesTheFocusThere) {
  field("p1a")->valid = false;
  key();
  ASSERT_EQ(focused(), "p1a");
  QTest::mouseClick(field("p1c"), Qt::LeftButton);
  EXPECT_EQ(focused(), "p1a");
  EXPECT_EQ(QApplication::focusWidget(), field("p1a"));
  QTest::mouseClick(form->member("tail")->widget(), Qt::LeftButton);
  EXPECT_EQ(focused(), "p1a");
  field("p1a")->valid = true;
  QTest::mouseClick(form->member("tail")->widget(), Qt::LeftButton);
  EXPECT_EQ(focused(), "tail");
}

TEST_F(TabOverPages, CtrlTabTurnsThePageAndTheFocusFollows) {
  key();
  ASSERT_EQ(focused(), "p1a");
  EXPECT_EQ(key(Qt::ControlModifier), "p2a");
  EXPECT_EQ(frame->ActivePage(), 2);
  EXPECT_TRUE(frame->tabs().bold(1));
  EXPECT_EQ(key(), "p2b") << "Tab goes on over the page that shows";
  EXPECT_EQ(key(Qt::ControlModifier), "p1a") << "after the last page the first";
  EXPECT_EQ(frame->ActivePage(), 1);
}

TEST_F(TabOverPages, AFailingFieldOfThePageLeftKeepsItsPageWhenCtrlTabTurnsIt) {
  field("p1a")->valid = false;
  key();
  ASSERT_EQ(focused(), "p1a");
  // The next page takes the focus to its first field, whose entry validates page 1's.
  key(Qt::ControlModifier);
  EXPECT_EQ(focused(), "p1a");
  EXPECT_EQ(frame->ActivePage(), 1);
  EXPECT_TRUE(frame->tabs().bold(0));
  EXPECT_FALSE(frame->tabs().bold(1)) << "only the active page's caption is bold";
}

}  // namespace
