// The shutdown and the interactive-mode test: QVDestroyAll, UseInterpreter and NOQVMENU,
// and the menu form's focus handling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/menu_bar.h"
#include "platform/tables/tables.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/error_handler.h"
#include "startup/main_menu.h"
#include "tests/startup/menu_testing.h"
#include "tests/support/work_dir.h"

// A form toolbar of the runtime, by its class name.
class QvfrmtoolbarForm : public QWidget {
  Q_OBJECT
};

namespace {

// A form that counts how it is asked to close, and may run the shutdown from there, as
// the menu form's Destroy does.
class CountingForm : public QWidget {
 public:
  // Shown at once, so that the shutdown finds it among the open forms.
  explicit CountingForm(const char* name, bool shuts_down = false) : shuts_down_(shuts_down) {
    setObjectName(name);
    show();
  }
  int closes = 0;

 protected:
  // The count goes up before the shutdown is called, so a second close request arriving from
  // inside that call would be counted too.
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    if (shuts_down_) QVDestroyAll();
    event->accept();
  }

 private:
  bool shuts_down_;
};

class Shutdown : public testing::Test {
 protected:
  // Pads belong to the program and not to a test. The default bar has none, so each test starts
  // from a count of 0.
  void SetUp() override { desktop::restore_default_menu_bar(); }
  // Some tests leave forms open on purpose, so every top-level widget but the main window is
  // released here. The interactive mode is reset to unset, which is different from false, and
  // events still queued are handled before the next test.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &desktop::main_window()) desktop::release_form(w);
    release_qvtb();
    desktop::restore_default_menu_bar();
    qvgointerpreter().reset();
    QApplication::processEvents();
  }

  // Puts position - 1 filler pads first, so on an empty bar the utilities pad lands at the given
  // position: 3 gives pad1, pad2, qvutils.
  static void put_utilities_pad(int position) {
    for (int i = 1; i < position; ++i) desktop::define_pad({.name = "pad" + std::to_string(i)});
    desktop::define_pad({.name = "qvutils", .prompt = "Qavoren", .access = 'Q'});
  }

  // Runs QVDestroyAll from inside an event loop, as the menu does; returns whether the
  // loop ended.
  static bool destroy_in_a_loop() {
    // Stays true unless the limit below fires. Without the limit, a shutdown that failed to end
    // the loop would hang the test run; after 5 seconds the timer ends the loop itself and the
    // result is false.
    bool ended = true;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
      ended = false;
      desktop::clear_events();
    });
    limit.start(5000);
    // A delay of zero queues the call, so it runs only once read_events is handling events and
    // there is a loop to end.
    QTimer::singleShot(0, [] { desktop::dispatch(QVDestroyAll); });
    desktop::read_events();
    return ended;
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(Shutdown, UseInterpreterGivesTheUtilitiesPadsPositionOrOneInInteractiveMode) {
  EXPECT_EQ(UseInterpreter(), 0) << "an empty menu bar";
  desktop::define_pad({.name = "other"});
  EXPECT_EQ(UseInterpreter(), 0);
  // Removes the pad "other", which would otherwise shift the utilities pad from 3 to 4.
  desktop::restore_default_menu_bar();
  put_utilities_pad(3);
  EXPECT_EQ(UseInterpreter(), 3);
  qvgointerpreter() = false;
  EXPECT_EQ(UseInterpreter(), 3);
  // Interactive mode wins over the bar: the pad is still at 3, but the answer is 1. False, like
  // unset, leaves the position as the answer.
  qvgointerpreter() = true;
  EXPECT_EQ(UseInterpreter(), 1);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Shutdown, NOQVMENUStaysInstalledGoesOnAfterAMissingPadAndPutsTheHandlerBackForOtherErrors) {
  // Called for what it leaves behind: NOQVMENU stays as the error hook, and the guarded calls
  // below rely on that.
  UseInterpreter();
  EXPECT_EQ(NOQVMENU(desktop::error::kNoSuchPad), desktop::OnError::resume_next);
  int runs = 0;
  // The bar has no seventh pad. guard returns false because the failing call was passed over, and
  // runs stays at 1 because it was not retried.
  EXPECT_FALSE(desktop::guard([&] {
    ++runs;
    desktop::pad_at(7);
  })) << "a later missing pad is passed over";
  EXPECT_EQ(runs, 1);

  // Any other error puts qv_errw back, which then shows a busy message and retries.
  runs = 0;
  EXPECT_TRUE(desktop::guard([&] {
    // Run 1 fails and NOQVMENU puts qv_errw back and retries. Run 2 fails and qv_errw waits for a
    // key, then retries. Run 3 succeeds, so guard returns true.
    if (++runs <= 2) desktop::raise(desktop::error::kFileInUse, "File is in use.");
  }));
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(dialogs.key_waits(), 1) << "the first retry came from NOQVMENU, the second from qv_errw";
}

TEST_F(Shutdown, QVDestroyAllEndsTheLoopAndReleasesEveryFormButTheToolbars) {
  desktop::define_pad({.name = "other"});
  // An empty hook, there only so that its removal can be seen afterwards; the error handler on the
  // next line serves the same purpose.
  desktop::set_shutdown_hook([] {});
  install_error_handler();
  auto* form = new CountingForm("someform");
  // Kept for its object name, which is matched without regard to case. The form "ftb" below has an
  // ordinary name and is kept for its class.
  auto* toolbar = new CountingForm("Qvtoolbar1");
  auto* form_toolbar = new QvfrmtoolbarForm;
  form_toolbar->setObjectName("ftb");
  form_toolbar->show();

  EXPECT_TRUE(destroy_in_a_loop());
  EXPECT_EQ(form->closes, 1);
  EXPECT_FALSE(desktop::find_form("someform"));
  EXPECT_EQ(toolbar->closes, 0);
  EXPECT_TRUE(desktop::find_form("qvtoolbar1"));
  EXPECT_TRUE(desktop::find_form("ftb"));
  EXPECT_EQ(desktop::pad_count(), 0) << "the default menu bar";
  EXPECT_FALSE(desktop::run_shutdown_hook()) << "the hook is removed";
  EXPECT_FALSE(desktop::has_error_hook());
}

TEST_F(Shutdown, AFormWhoseClosingRunsTheShutdownAgainIsClosedOnce) {
  // Closing this form calls QVDestroyAll again while the outer call is still going through the
  // forms. The inner call must neither close this form again nor cause "other" to be closed twice.
  auto* form = new CountingForm("menuform", true);
  auto* other = new CountingForm("other");
  EXPECT_TRUE(destroy_in_a_loop());
  EXPECT_EQ(form->closes, 1);
  EXPECT_EQ(other->closes, 1);
  EXPECT_FALSE(desktop::find_form("menuform"));
  EXPECT_FALSE(desktop::find_form("other"));
}

TEST_F(Shutdown, InInteractiveModeOrWithTheUtilitiesPadThePadGoesBackAndTheFormsStay) {
  // The first pass has interactive mode and an empty bar, the second has pad1 and qvutils with the
  // mode unset. Both end with qvutils alone at position 1, so in the second pass pad1 is gone.
  for (const bool interactive : {true, false}) {
    desktop::restore_default_menu_bar();
    if (interactive)
      qvgointerpreter() = true;
    else
      put_utilities_pad(2);
    auto* form = new CountingForm("someform");
    EXPECT_TRUE(destroy_in_a_loop()) << interactive;
    EXPECT_EQ(form->closes, 0) << interactive;
    EXPECT_TRUE(desktop::find_form("someform")) << interactive;
    EXPECT_EQ(desktop::pad_count(), 1) << interactive;
    EXPECT_EQ(desktop::pad_position("qvutils"), 1) << interactive << ": qvutilmenu put the pad back";
    // The form survived the shutdown, so it is released by hand before the next pass makes another
    // of the same name.
    desktop::release_form(form);
    qvgointerpreter().reset();
  }
}

TEST_F(Shutdown, GettingFocusEmptiesTheMenuBarUnlessTheUtilitiesPadIsThereAndHidesTheToolbar) {
  dir.write("MREODB.QFM", menu_testing::option("MREODB", "PONE", "One", 1));
  qv_ldmnu("MREODB");
  QVMainForm form("MREODB", "MREODB");
  QVToolBar* toolbar = create_qvtb();
  // Made visible first, so that the later check shows GotFocus hiding it.
  toolbar->ShowSB();

  desktop::define_pad({.name = "other"});
  form.GotFocus();
  EXPECT_EQ(desktop::pad_count(), 0);
  EXPECT_FALSE(toolbar->Visible());

  // The bar was emptied above, so this gives exactly two pads, pad1 and qvutils, and both have to
  // remain.
  put_utilities_pad(2);
  form.GotFocus();
  EXPECT_EQ(desktop::pad_count(), 2) << "the utilities pad keeps the bar";
  // TearDown in this fixture closes no tables, so the test does it before its directory goes.
  tables::close_all();
}

}  // namespace

#include "menu_shutdown_test.moc"
