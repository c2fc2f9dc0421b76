/*
 * Drives the screen that qv_intew shows and the "qvutils" pad that qvutilmenu defines, and checks
 * their texts, their bars and the programs the bars run. Tests of the screen go through
 * run_from_the_menu, which starts qv_intew inside an event loop, polls until the "_wwait" window
 * has its Ok button, lets the test look, and then clicks it. Tests of the pad call qvutilmenu
 * first and then choose bars by position, with scripted dialogs collecting the messages. The menu
 * bar, the windows and the program names outlive a test, so the fixture puts them back; tests that
 * run the screen clear the interpreter flag themselves.
 */
#include "startup/interactive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/desktop/char_window.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/menu_bar.h"
#include "platform/names/names.h"
#include "startup/ground/shared.h"
#include "startup/main_menu.h"
#include "tests/startup/screen_texts.h"
#include "tests/support/work_dir.h"

namespace {

class Interactive : public testing::Test {
 protected:
  void SetUp() override { desktop::restore_default_menu_bar(); }
  void TearDown() override {
    desktop::restore_default_menu_bar();
    desktop::release_all_windows();
    // One test overwrites a program name with "mybuild"; emptying the record keeps that out of the
    // next test.
    utility_programs().reset();
    QApplication::processEvents();
  }

  // Gives null until the window exists and has its button, which the poll below reads as "not
  // waiting yet".
  static QPushButton* ok_button() {
    const desktop::CharWindow* w = desktop::find_window("_wwait");
    return w ? w->client()->findChild<QPushButton*>("Ok") : nullptr;
  }

  // Runs the screen from inside an event loop, as the menu does, and does what the user
  // does once it waits; returns false when the screen did not end the loop.
  static bool run_from_the_menu(const std::function<void()>& at_wait) {
    bool ended_by_screen = true;
    QObject context;  // no timer of this run outlives it
    // Queued rather than called, because qv_intew stays in its wait until Ok is clicked, and the
    // loop has to be running by then.
    QTimer::singleShot(0, &context, [] { desktop::dispatch(qv_intew); });
    // The function hands itself to each new timer and captures by reference, so it has to live
    // until read_events returns.
    std::function<void()> poll = [&] {
      if (QPushButton* ok = ok_button()) {
        // Comes before the click, since the window and its texts are gone once the screen ends.
        at_wait();
        ok->click();
        return;
      }
      QTimer::singleShot(1, &context, poll);
    };
    QTimer::singleShot(1, &context, poll);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
      ended_by_screen = false;
      // Ends read_events below, so a screen that never finishes fails its test after 10 seconds
      // instead of hanging the run.
      desktop::clear_events();
    });
    safety.start(10000);
    desktop::read_events();
    return ended_by_screen;
  }

  static std::vector<std::string> prompts() {
    std::vector<std::string> texts;
    // Pad positions count from 1 and the vector from 0: a pad at position 1 is element 0.
    for (const desktop::PopupBar& bar : desktop::menu_pads().at(desktop::pad_position("qvutils") - 1).bars)
      texts.push_back(bar.kind == desktop::BarKind::separator ? "---" : bar.prompt);
    return texts;
  }

  testing_support::WorkDir work_;
  desktop::ScriptedDialogs dialogs_;
  // Built from dialogs_, so it is declared after it and destroyed before it.
  desktop::ScopedDialogs scoped_{dialogs_};
};

struct Shown {
  double row;
  double column;
  std::string text;
};

}  // namespace

TEST_F(Interactive, TheScreenIsEnglishWhateverTheLanguageAndLeavesItEnglish) {
  const std::vector<Shown> expected = {
      {2, 3, "To"},
      {2, 45, "Type"},
      {4, 3, "Return to application menu"},
      {4, 45, "DO MENU (Enter)"},
      {5, 3, "Return to QAVOREN menu"},
      {5, 45, "QUIT (Enter)"},
      {6, 3, "Help on commands and functions"},
      {6, 45, "HELP (Enter)"},
      {7, 3, "Compile and export compiled aplications"},
      {7, 45, "Qavoren menu option in the"},
      {8, 45, "main window's menu bar (Alt+Q)."},
  };
  for (const char* language : {"spa", "por", "ita", "eng"}) {
    // Set anew in each round, because the round before left the language at "eng".
    shared().qv_msgl = language;
    std::vector<desktop::TextItem> texts;
    desktop::CharFont window_font;
    double rows = 0, columns = 0;
    ASSERT_TRUE(run_from_the_menu([&] {
      const desktop::CharWindow* w = desktop::find_window("_wwait");
      // Copied out here for the checks that follow the run, when the window no longer exists.
      texts = w->surface().texts();
      window_font = w->font();
      rows = w->surface().rows();
      columns = w->surface().columns();
    })) << language;
    // Stops the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(texts.size(), expected.size()) << language;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].text, expected[i].text) << language;
      EXPECT_EQ(texts[i].row, expected[i].row) << expected[i].text;
      EXPECT_EQ(texts[i].column, expected[i].column) << expected[i].text;
      // A left text ends before the right one begins; a right one inside the frame.
      EXPECT_LE(screen_texts::right_end(texts[i], window_font), texts[i].column < 45 ? 44 : columns - 2)
          << expected[i].text;
    }
    EXPECT_EQ(texts[0].font, (desktop::CharFont{"MS Sans Serif", 10, true}));
    EXPECT_EQ(texts[2].font, (desktop::CharFont{"MS Sans Serif", 8, true}));
    EXPECT_EQ(rows, 14);
    EXPECT_EQ(columns, 76);
    EXPECT_EQ(shared().qv_msgl, "eng") << language;
    EXPECT_FALSE(desktop::window_exists("_wwait"));
    EXPECT_EQ(desktop::pad_position("qvutils"), 1);
    // Compared as an optional, so a flag that was never set does not pass for one set to true.
    EXPECT_EQ(qvgointerpreter(), std::optional<bool>(true));
    // Without this the next round would find the flag already true and prove nothing about the
    // screen.
    set_qvgointerpreter(false);
  }
}

TEST_F(Interactive, TheScreenPutsThePadOnABarOfItsOwn) {
  // A pad that is there beforehand; the count of 1 afterwards shows that the screen removed it.
  desktop::define_pad({.name = "other", .prompt = "Other"});
  ASSERT_TRUE(run_from_the_menu([] {}));
  EXPECT_EQ(desktop::pad_count(), 1);
  EXPECT_EQ(desktop::pad_at(1), "qvutils");
  set_qvgointerpreter(false);
}

TEST_F(Interactive, ThePadHasItsFifthBarOnlyInTheWindowsVariant) {
  qvutilmenu("windows");
  const desktop::MenuPad& pad = desktop::menu_pads().at(0);
  EXPECT_EQ(pad.prompt, "Qavoren");
  EXPECT_EQ(pad.access, 'Q');
  EXPECT_EQ(pad.key, "ALT+Q");
  EXPECT_EQ(pad.popup, "qvutilpup");
  EXPECT_EQ(prompts(), (std::vector<std::string>{"Build", "Export", "---", "Host Menu", "DDE Server"}));
  EXPECT_EQ(utility_programs()->qvddesv, "QVDDESRV");

  qvutilmenu("dos");  // the pad is defined again where it stands
  EXPECT_EQ(desktop::pad_count(), 1);
  EXPECT_EQ(prompts(), (std::vector<std::string>{"Build", "Export", "---", "Host Menu"}));
  EXPECT_EQ(utility_programs()->qvcmp, "QVBUILD");
  EXPECT_EQ(utility_programs()->qvexp, "QVEXPORT");
  EXPECT_EQ(utility_programs()->qvddesv, "");
}

TEST_F(Interactive, BarsOfProgramsThatAreNotHereSaySoInTheLanguage) {
  qvutilmenu("windows");
  // Bar 4 is left out because choosing it takes the pad away; the others return true even though
  // their programs are missing.
  for (const int bar : {1, 2, 5}) EXPECT_TRUE(desktop::choose_bar("qvutils", bar)) << bar;
  EXPECT_FALSE(desktop::choose_bar("qvutils", 3)) << "the separator";
  // The pad was defined before this change, yet the fourth message is Spanish: the language is
  // read when a bar is chosen.
  shared().qv_msgl = "spa";
  desktop::choose_bar("qvutils", 1);
  std::vector<std::string> texts;
  for (const auto& shown : dialogs_.shown()) texts.push_back(shown.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "The program \"Build\" is not available in this installation",
                       "The program \"Export\" is not available in this installation",
                       "The program \"DDE Server\" is not available in this installation",
                       "El programa \"Build\" no está disponible en esta instalación",
                   }));
  EXPECT_EQ(dialogs_.shown().at(0).style, desktop::box::kOk + desktop::box::kExclamation);
  EXPECT_EQ(desktop::pad_position("qvutils"), 1) << "the pad stays";
}

TEST_F(Interactive, TheHostMenuBarPutsTheDefaultMenuBarBack) {
  qvutilmenu("windows");
  EXPECT_TRUE(desktop::choose_bar("qvutils", 4));
  EXPECT_EQ(desktop::pad_count(), 0);
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(Interactive, TheBarsRunTheProgramsTheVariablesName) {
  std::vector<std::string> ran;
  names::programs().add("QVEXPORTW", [&] { ran.push_back("an export of our own"); });
  qvutilmenu("windows");  // leaves a program that is there as it is
  names::programs().add("MYBUILD", [&] { ran.push_back("MYBUILD"); });
  // Set after qvutilmenu, which fills in the names itself. The lower case finds MYBUILD all the
  // same, so the lookup ignores case.
  utility_programs()->qvcmp = "mybuild";
  desktop::choose_bar("qvutils", 1);
  desktop::choose_bar("qvutils", 2);
  // Both programs capture the local list by reference and must not stay registered after the test.
  names::programs().remove("MYBUILD");
  names::programs().remove("QVEXPORTW");
  EXPECT_EQ(ran, (std::vector<std::string>{"MYBUILD", "an export of our own"}));
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(Interactive, AfterTheScreenTheShutdownPutsThePadBackAndKeepsTheForms) {
  ASSERT_TRUE(run_from_the_menu([] {}));
  auto* form = new QWidget;
  form->setObjectName("someform");
  form->show();
  desktop::restore_default_menu_bar();  // as closing the main window would find it
  QVDestroyAll();
  EXPECT_EQ(desktop::pad_position("qvutils"), 1);
  EXPECT_NE(desktop::find_form("someform"), nullptr) << "the forms are not released";
  // The shutdown leaves the form alive, so the test that made it releases it.
  desktop::release_form(form);
  set_qvgointerpreter(false);
}
