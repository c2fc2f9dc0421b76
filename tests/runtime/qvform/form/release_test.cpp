/*
 * Tests how a form is closed and released, together with two matters close to it: the single focus
 * walk at the first show, and the removal of the form toolbar. Released objects are deleted by the
 * event loop, not at once, so the tests deliver the pending deletions themselves and watch the
 * objects through guarded pointers. State that outlives a test, such as the main form and the
 * program name, is reset by hand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/forms/main_form.h"
#include "runtime/qvform/form/qv_frmtbar.h"
#include "startup/ground/shared.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

class TwoLevels : public QVForm {
 public:
  TwoLevels() {
    // The levels form a chain, 1 above 2 above 3, so a field on level 3 is no direct sub-level of
    // the top.
    properties().add("SubLvl1_n", 1.0);
    properties().add("SubLvl1_1", 2.0);
    properties().add("SubLvl2_n", 1.0);
    properties().add("SubLvl2_1", 3.0);
    qv_top_level = 1;
  }
};

TEST(Release, TheCloseBoxAsksOnceOverTheWholeTreeAndNoKeepsTheForm) {
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped(dialogs);
  // The form deletes itself after its release; a QPointer turns null then, where a unique_ptr
  // would delete it a second time.
  QPointer<TwoLevels> form = forms::create<TwoLevels>();
  auto* header = new Probe(form, "header", 1);
  auto* deep = new Probe(form, "deep", 3);
  form->Show();
  header->qv_field_saved = false;
  deep->qv_field_saved = false;
  // The answer has to be queued before close(), which shows its question before it returns.
  dialogs.answer(desktop::box::kAnswerNo);
  form->close();
  EXPECT_FALSE(form->Released());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].style, 292);
  EXPECT_FALSE(deep->qv_field_saved) << "nothing was marked saved";
  dialogs.answer(desktop::box::kAnswerYes);
  form->close();
  EXPECT_TRUE(form->Released());
  EXPECT_EQ(dialogs.shown().size(), 2u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

TEST(Release, ReleaseAllOfTheMainFormEndsTheMainLoopWithThePopUpsInsideIt) {
  shared().qv_curr_main = "ORDERS";
  forms::set_running_program("C:\\APP\\ORDERS.EXE");
  QVForm* main = forms::create<QVForm>();
  QVForm* other = forms::create<QVForm>();
  forms::set_main_form(main);
  int popup_depth = 0;
  // Posted ahead of the loop, so it runs once read_main_events below is waiting.
  QTimer::singleShot(0, [&] {
    // Releasing another form ends nothing.
    other->ReleaseAll();
    // This one fires inside the wait started by read_events, at depth 2. Releasing the main form
    // there must end both loops, or the test would never return.
    QTimer::singleShot(0, [&] {
      popup_depth = desktop::event_loop_depth();
      main->ReleaseAll();
    });
    desktop::read_events();  // a pop-up's wait inside the main loop
  });
  forms::read_main_events();
  EXPECT_EQ(popup_depth, 2);
  EXPECT_EQ(desktop::event_loop_depth(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // These three settings are global and would otherwise point later tests at a deleted form.
  forms::set_main_form(nullptr);
  forms::set_running_program("");
  shared().qv_curr_main.clear();
}

TEST(Release, SetFocusRunsOnceAtTheFirstShowAndNotForAResizeByTheProgram) {
  struct Counting : QVForm {
    int walks = 0;
    // Counts the call and then lets the form do its usual walk, so the behaviour under test is
    // unchanged.
    void SetFocus() override {
      ++walks;
      QVForm::SetFocus();
    }
  };
  std::unique_ptr<Counting> form(forms::create<Counting>());
  new Probe(form.get(), "a");
  form->Show();
  EXPECT_EQ(form->walks, 1);
  // Neither a resize nor a second show may walk again, as this would take the user's focus away.
  form->resize(500, 400);
  form->Hide();
  form->Show();
  EXPECT_EQ(form->walks, 1);
}

TEST(Release, DestroyFrmTBarReleasesTheFormToolbarThatIsHeldAndNothingElse) {
  std::unique_ptr<QVForm> form(forms::create<QVForm>());
  form->DestroyFrmTBar();  // none held: nothing happens
  EXPECT_TRUE(qv_frmtbar().isNull());

  QPointer<QToolBar> bar = new QToolBar;
  desktop::main_window().addToolBar(Qt::TopToolBarArea, bar);
  auto* other = new QToolBar;  // a toolbar of the main window that is not the form toolbar
  desktop::main_window().addToolBar(Qt::TopToolBarArea, other);
  // qv_frmtbar() hands out the shared pointer itself; assigning to it is what makes this bar the
  // form toolbar.
  qv_frmtbar() = bar;
  form->DestroyFrmTBar();
  EXPECT_TRUE(qv_frmtbar().isNull());
  ASSERT_FALSE(bar.isNull()) << "deleted only once control is back in the event loop";
  EXPECT_EQ(bar->parentWidget(), nullptr) << "off the main window at once";
  EXPECT_TRUE(bar->isHidden());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(bar.isNull());
  EXPECT_EQ(other->parentWidget(), &desktop::main_window());
  form->DestroyFrmTBar();  // released already: nothing
  // The main window outlives the test and would keep this bar.
  delete other;
}

}  // namespace
