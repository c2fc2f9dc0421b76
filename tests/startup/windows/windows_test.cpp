// The start-up's windows as a user meets them under a real window system (Xvfb with a
// window manager; input through xdotool): the screen that waits for input is in front
// with the focus, the menu form stays above the main window, windows shown while the
// program is busy are drawn, Enter presses the focused button, and every way out of a
// screen that the menu opened returns to the menu or ends the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datastore/connection.h"
#include "platform/desktop/char_window.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/names/names.h"
#include "platform/tables/tables.h"
#include "startup/entry.h"
#include "startup/ground/messages.h"
#include "startup/ground/shared.h"
#include "startup/main_menu.h"
#include "startup/menu_form.h"
#include "startup/menu_loader.h"
#include "startup/reorg_window.h"
#include "tests/startup/menu_testing.h"
#include "tests/startup/run_support.h"
#include "tests/support/other_run.h"
#include "tests/support/work_dir.h"

namespace {

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

// Waits until the widget's window is the active window.
bool becomes_active(QWidget* w) {
  return QTest::qWaitFor([w] { return QApplication::activeWindow() == w->window(); }, 5000);
}

class Windows : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    register_programs();
    dir.write("CREATE.QSD", "create");
    dir.write("MREODB.QFM", menu_testing::option("MREODB", "QV_EXPOW", "Exportar la aplicacion", 1) +
                                menu_testing::option("MREODB", "QV_UPGRW", "Reorganizar", 2));
    qv_ldmnu("MREODB");
    desktop::main_window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop::main_window()));
  }
  void TearDown() override {
    desktop::release_all_windows();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &desktop::main_window()) desktop::release_form(w);
    mainmenu() = nullptr;
    tables::close_all();
    QApplication::processEvents();
  }

  // The menu form, shown and active.
  QVMainForm* show_menu() {
    auto* form = new QVMainForm("MREODB", "MREODB");
    mainmenu() = form;
    form->show();
    form->activateWindow();
    EXPECT_TRUE(becomes_active(form));
    return form;
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

// Which top-level window a real click at a point of the screen reaches.
QWidget* window_clicked_at(QPoint at) {
  struct Catch : QObject {
    QWidget* hit = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonPress && o->isWidgetType() && !hit) hit = static_cast<QWidget*>(o)->window();
      return false;
    }
  } catcher;
  qApp->installEventFilter(&catcher);
  xdotool("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1");
  QTest::qWaitFor([&] { return catcher.hit != nullptr; }, 3000);
  qApp->removeEventFilter(&catcher);
  return catcher.hit;
}

TEST_F(Windows, TheExportScreenOpensInFrontOfTheMenuWithTheFocusAndTheMenuComesBack) {
  const QPointer<QVMainForm> form = show_menu();
  std::string typed, active;
  QTimer::singleShot(800, [&] {
    active = QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "(none)";
    xdotool("type --delay 30 abc");
    QTimer::singleShot(600, [&] {
      if (auto* w = desktop::find_window("_wexport"))
        if (auto* field = w->client()->findChild<QLineEdit*>()) typed = field->text().toStdString();
      xdotool("key Escape");
    });
  });
  form->OptionSelected("QV_EXPOW");
  EXPECT_EQ(active, "_wexport");
  EXPECT_EQ(typed, "ABC") << "what the user typed went elsewhere";
  ASSERT_FALSE(form.isNull()) << "the keys reached the menu, and Escape released it";
  EXPECT_TRUE(becomes_active(form)) << "the menu is not in front again";
}

TEST_F(Windows, AClickInTheMainWindowLeavesTheMenuFormAbove) {
  QVMainForm* form = show_menu();
  const QRect main = desktop::main_window().geometry();
  EXPECT_EQ(window_clicked_at(main.topLeft() + QPoint(20, 60)), &desktop::main_window());
  QTest::qWait(300);
  QWidget* hit = window_clicked_at(form->geometry().center());
  EXPECT_EQ(hit, form) << "the main window covers the menu: " << (hit ? hit->metaObject()->className() : "none");
}

TEST_F(Windows, TheWaitWindowIsDrawnWhileTheProgramIsBusy) {
  qvauxwin("SET");
  const desktop::CharWindow* wait = desktop::find_window("_WWAIT");
  ASSERT_NE(wait, nullptr);
  // No event is read from here on: the window must already be on the screen.
  const QRect area = wait->geometry();
  const QImage shot =
      QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(4, area.height() - 4), QColor(192, 192, 192)) << "the wait window is not drawn";
  qvauxwin("RESET");
}

TEST_F(Windows, EnterPressesTheFocusedButtonOfTheReorganisationWindow) {
  qvReorgWindow* window = new qvReorgWindow("spa", "REO");
  window->show();
  window->activateWindow();
  ASSERT_TRUE(becomes_active(window));
  window->cancelbutton->setFocus();
  QPointer<qvReorgWindow> alive = window;
  QTimer::singleShot(300, [] { xdotool("key Return"); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull() || !alive->isVisible(); }, 3000))
      << "Enter on Cancel did not close the window";
}

// The window manager's close, a click and a key while the reorganisation waits for a lock
// that another run holds: the pause takes no input, and the window goes once its path has
// ended, not under it.
TEST_F(Windows, TheReorganisationWindowTakesNoInputWhileItWaitsAndClosesAfterItsPath) {
  dir.use_sqlite();
  dir.write("REORGPGM.GEN", "pending\n");
  testing_support::write_model_tables();
  ASSERT_GE(testing_support::hold_database_as_another_run(), 0);
  qv_csc01();
  shared().qv_lock_bound = 2;

  QVMainForm* form = show_menu();
  const QPointer<qvReorgWindow> window = new qvReorgWindow("spa", "REO");
  window->show();
  window->activateWindow();
  ASSERT_TRUE(becomes_active(window));
  struct Input : QObject {
    bool path_running = true;
    int during_path = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (path_running && (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)) ++during_path;
      return false;
    }
  } input;
  qApp->installEventFilter(&input);
  std::string waiting;
  QTimer::singleShot(600, [&] {
    waiting = window->findChild<QLabel*>("lockwait")->text().toStdString();
    if (const char* shots = std::getenv("QV_SCREENSHOTS"))
      QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/reorganisation-waiting.png");
    xdotool("key alt+F4");
    const QPoint menu = form->geometry().center();
    xdotool("mousemove " + std::to_string(menu.x()) + " " + std::to_string(menu.y()) + " click 1");
    xdotool("key a");
  });
  window->okbutton->click();
  input.path_running = false;

  EXPECT_EQ(waiting, "Esperando a que se libere la base de datos ...");
  EXPECT_EQ(input.during_path, 0) << "the pause took user input";
  ASSERT_FALSE(window.isNull()) << "the window went under its path";
  EXPECT_EQ(window->state(), qvReorgWindow::State::refused);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 3000)) << "the close box was not carried out";
  qApp->removeEventFilter(&input);
}

}  // namespace

namespace {

// One thing the user does while the menu runs, after a pause.
struct Step {
  int after_ms;
  std::function<void()> act;
};

// The name of the active window: a character window's name or a form's object name.
std::string active_window() {
  QWidget* w = QApplication::activeWindow();
  return w ? w->objectName().toStdString() : "(none)";
}

// The program that the menu option "PWAIT" runs: busy under the wait window for a moment,
// reading no events.
void busy_under_the_wait_window() {
  qvauxwin("SET");
  QTest::qSleep(700);
  qvauxwin("RESET");
}

class WaysOut : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    if (IsSkipped()) return;
    dir.write("MREODB.QFM", menu_testing::option("MREODB", "QV_EXPOW", "Exportar la aplicacion", 1) +
                                menu_testing::option("MREODB", "QV_INTEW", "Modo interactivo", 2) +
                                menu_testing::option("MREODB", "PWAIT", "Esperar", 3));
    qv_ldmnu("MREODB");
    names::programs().add("PWAIT", busy_under_the_wait_window);
  }
  void TearDown() override {
    names::programs().remove("PWAIT");
    desktop::restore_default_menu_bar();
    qvgointerpreter().reset();
    Windows::TearDown();
  }

  // Runs the menu as the program does, with the steps one after another; true iff the
  // menu's loop ended by itself within 20 seconds (the program would end then).
  bool run_menu(std::vector<Step> steps) {
    auto queue = std::make_shared<std::vector<Step>>(std::move(steps));
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [queue, next, this](std::size_t i) {
      if (i >= queue->size()) return;
      QTimer::singleShot((*queue)[i].after_ms, &context, [queue, next, i] {
        (*queue)[i].act();
        (*next)(i + 1);
      });
    };
    (*next)(0);
    QTimer::singleShot(20000, &context, [] {
      desktop::dispatch([] { desktop::end_program(kTimedOut); });  // ends every loop, however deeply nested
    });
    bool timed_out = false;
    try {
      qv_vmenu("MREODB", "MREODB");
    } catch (const desktop::ProgramEnd& end) {
      timed_out = end.status == kTimedOut;
    }
    *next = nullptr;
    return !timed_out;
  }

  // Keys on the menu that was active; notes the window that is active afterwards.
  Step keys(const std::string& names, int after_ms = 800) {
    return {after_ms, [names] { xdotool("key --delay 60 " + names); }};
  }
  Step note_active(std::vector<std::string>& into, int after_ms = 800) {
    return {after_ms, [&into] { into.push_back(active_window()); }};
  }
  // A real click on the export screen's widget of that name: a button by its caption, the
  // close box as "close".
  static Step click(const char* name) {
    return {0, [name] {
              const desktop::CharWindow* w = desktop::find_window("_wexport");
              QWidget* b = w ? w->findChild<QWidget*>(name) : nullptr;
              if (!b) return;
              const QPoint at = b->mapToGlobal(b->rect().center());
              xdotool("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1");
            }};
  }

  static constexpr int kTimedOut = 99;
  QObject context;
};

TEST_F(WaysOut, EveryWayOutOfTheExportScreenReturnsToTheMenu) {
  const std::string target = (dir.path() / "EXPORTED").string();
  struct Case {
    const char* way;
    std::vector<Step> out;
  };
  for (const Case& c : {Case{"Escape", {keys("Escape")}}, Case{"Cancel", {click("Cancel")}},
                        Case{"the close box", {click("close")}},
                        Case{"a completed export", {{0, [&] { xdotool("type --delay 30 '" + target + "'"); }},
                                                    keys("Return", 300)}}}) {
    std::vector<std::string> active;
    std::vector<Step> steps = {keys("Return"), note_active(active)};  // the option opened by the keyboard
    steps.insert(steps.end(), c.out.begin(), c.out.end());
    steps.push_back(note_active(active));
    steps.push_back(keys("Escape", 100));  // in the menu: ends it
    EXPECT_TRUE(run_menu(steps)) << c.way << ": the menu's loop never ended";
    EXPECT_EQ(active, (std::vector<std::string>{"_wexport", "QVMainForm"})) << c.way;
    EXPECT_FALSE(desktop::window_exists("_wexport")) << c.way;
    mainmenu() = nullptr;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "EXPORTED" / "CREATE.QSD"));
}

TEST_F(WaysOut, EndingTheMenuWhileTheExportScreenWaitsEndsTheProgram) {
  // Escape in the menu, or closing the main window, ended only the screen's wait once:
  // the menu's loop ran on with no window, and the process never ended. The window
  // manager keeps the focus on the screen, so the key and the close come from the program.
  struct Case {
    const char* way;
    std::function<void()> act;
  };
  for (const Case& c : {Case{"Escape in the menu", [] { QTest::keyClick(mainmenu()->qvtviewobject->tree(), Qt::Key_Escape); }},
                        Case{"closing the main window", [] { desktop::main_window().close(); }}}) {
    desktop::set_shutdown_hook(QVDestroyAll);
    std::vector<std::string> active;
    EXPECT_TRUE(run_menu({keys("Return"), note_active(active), {0, c.act}})) << c.way << ": the menu's loop never ended";
    EXPECT_EQ(active, (std::vector<std::string>{"_wexport"})) << c.way;
    EXPECT_FALSE(desktop::window_exists("_wexport")) << c.way;
    EXPECT_TRUE(!mainmenu() || !mainmenu()->isVisible()) << c.way << ": the menu was not released";
    desktop::main_window().show();
    mainmenu() = nullptr;
  }
}

TEST_F(WaysOut, EveryWayOutOfTheInteractiveScreenEndsTheMenu) {
  for (const char* way : {"Return", "Escape"}) {
    std::vector<std::string> active;
    EXPECT_TRUE(run_menu({keys("Down Return"), note_active(active), keys(way)})) << way;
    EXPECT_EQ(active, (std::vector<std::string>{"_wwait"})) << way;
    EXPECT_FALSE(desktop::window_exists("_wwait")) << way;
    desktop::restore_default_menu_bar();
    qvgointerpreter().reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &desktop::main_window()) desktop::release_form(w);
    mainmenu() = nullptr;
  }
}

TEST_F(WaysOut, AfterTheWaitWindowTheMenuIsInFrontAgain) {
  std::vector<std::string> active;
  EXPECT_TRUE(run_menu({keys("Down Down Return"), note_active(active, 1500), keys("Escape", 100)}));
  EXPECT_EQ(active, (std::vector<std::string>{"QVMainForm"}));
  EXPECT_FALSE(desktop::window_exists("_WWAIT"));
}

}  // namespace
