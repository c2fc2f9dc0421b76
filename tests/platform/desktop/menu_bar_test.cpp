// The system menu bar: pads by name and position, their popups on the QMenuBar, and
// choosing a bar.
#include "platform/desktop/menu_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "platform/desktop/errors.h"
#include "platform/desktop/main_window.h"

using namespace desktop;

namespace {

// The menu bar is shared by the whole process, so each test starts from the default bar and puts
// it back afterwards.
class MenuBar : public testing::Test {
 protected:
  void SetUp() override { restore_default_menu_bar(); }
  void TearDown() override {
    restore_default_menu_bar();
    // A hook set by a test captures that test's local variables and must not outlive them.
    clear_error_hook();
    QApplication::processEvents();
  }

  // A pad like the utilities pad: two commands, a separator, and a bar that restores the
  // default menu bar.
  MenuPad utilities(std::vector<std::string>* ran = nullptr) {
    // Without a list to write to, Build and Export do nothing. A list that is passed is held by
    // pointer and must live as long as the pad can be chosen.
    MenuPad pad{.name = "qvutils", .prompt = "Qavoren", .access = 'Q', .key = "ALT+Q", .popup = "qvutilpup"};
    pad.bars = {{.prompt = "Build",
                 .access = 'B',
                 .action =
                     [ran] {
                       if (ran) ran->push_back("build");
                     }},
                {.prompt = "Export",
                 .access = 'E',
                 .action =
                     [ran] {
                       if (ran) ran->push_back("export");
                     }},
                {.kind = BarKind::separator},
                {.prompt = "Host menu", .action = [] { restore_default_menu_bar(); }}};
    return pad;
  }

  // Keeps the ampersands in the texts, so expectations can check where the access letter is
  // marked.
  static std::vector<std::string> shown_texts(const QMenu& menu) {
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions())
      texts.push_back(action->isSeparator() ? "---" : action->text().toStdString());
    return texts;
  }

  // Gives 0 when the position holds a pad, otherwise the number of the error raised, so a test can
  // compare both outcomes as plain numbers.
  static int pad_error(int position) {
    try {
      pad_at(position);
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0;
  }
};

TEST_F(MenuBar, TheDefaultBarIsEmptyAndDoesNotShow) {
  // Gives the restore something to take away; an already empty bar would prove nothing.
  define_pad(utilities());
  restore_default_menu_bar();
  EXPECT_EQ(pad_count(), 0);
  EXPECT_TRUE(system_menu_bar().actions().isEmpty());
  EXPECT_TRUE(system_menu_bar().isHidden());
}

TEST_F(MenuBar, PadsStandByPositionAndAreFoundByNameInAnyCase) {
  define_pad({.name = "first", .prompt = "First"});
  define_pad(utilities());
  EXPECT_EQ(pad_count(), 2);
  EXPECT_EQ(pad_at(1), "first");
  EXPECT_EQ(pad_at(2), "qvutils");
  EXPECT_EQ(pad_position("QVUTILS"), 2);
  EXPECT_EQ(pad_position("none"), 0);
  EXPECT_FALSE(system_menu_bar().isHidden());

  // FIRST matches "first" whatever the case, so the count stays 2 and qvutils keeps position 2.
  // The new spelling and prompt take over, in the list and on the Qt bar.
  define_pad({.name = "FIRST", .prompt = "Again"});  // replaced where it stands
  ASSERT_EQ(pad_count(), 2);
  EXPECT_EQ(pad_at(1), "FIRST");
  EXPECT_EQ(menu_pads()[0].prompt, "Again");
  EXPECT_EQ(system_menu_bar().actions()[0]->text().toStdString(), "Again");

  empty_menu_bar();
  EXPECT_EQ(pad_count(), 0);
}

TEST_F(MenuBar, NoPadAtAPositionIsError1612) {
  define_pad(utilities());
  EXPECT_EQ(pad_error(1), 0);
  // With one pad defined only position 1 is valid, so zero, a negative number and anything past
  // the end raise the same error.
  for (const int position : {0, -1, 2, 100}) EXPECT_EQ(pad_error(position), error::kNoSuchPad) << position;
}

TEST_F(MenuBar, TheQtBarShowsThePromptsWithTheirAccessLetters) {
  define_pad(utilities());
  const QList<QAction*> pads = system_menu_bar().actions();
  ASSERT_EQ(pads.size(), 1);
  EXPECT_EQ(pads[0]->text().toStdString(), "&Qavoren");
  ASSERT_NE(pads[0]->menu(), nullptr);
  EXPECT_EQ(pads[0]->menu()->objectName().toStdString(), "qvutilpup");
  EXPECT_EQ(shown_texts(*pads[0]->menu()), (std::vector<std::string>{"&Build", "&Export", "---", "Host menu"}));

  // Qt marks the access letter with an ampersand, so one in the prompt itself is doubled: "Save &
  // Exit" with x gives "Save && E&xit". The first matching letter in either case is marked; a
  // letter that does not occur, or 0, marks nothing.
  struct Case {
    std::string prompt;
    char access;
    std::string shown;
  } cases[] = {{"Save & Exit", 'x', "Save && E&xit"},
               {"DDE Server", 'd', "&DDE Server"},
               {"Build", 'z', "Build"},
               {"Build", 0, "Build"}};
  for (const Case& c : cases) {
    // The name is the same in each round, so the pad is replaced in place and stays second, after
    // qvutils.
    define_pad({.name = "p", .prompt = c.prompt, .access = c.access});
    EXPECT_EQ(system_menu_bar().actions()[1]->text().toStdString(), c.shown) << c.prompt;
  }
}

TEST_F(MenuBar, ChoosingABarRunsItsAction) {
  std::vector<std::string> ran;
  define_pad(utilities(&ran));
  // Bars count from 1 and the separator takes a number too: Export is 2, the separator 3, Host
  // menu 4, and 5 lies past the end.
  EXPECT_TRUE(choose_bar("QVUTILS", 2));
  EXPECT_TRUE(choose_bar("qvutils", 1));
  EXPECT_EQ(ran, (std::vector<std::string>{"export", "build"}));

  EXPECT_FALSE(choose_bar("qvutils", 3)) << "a separator";
  EXPECT_FALSE(choose_bar("qvutils", 5));
  EXPECT_FALSE(choose_bar("qvutils", 0));
  EXPECT_FALSE(choose_bar("other", 1));
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MenuBar, ABarThatRestoresTheDefaultBarRemovesItsOwnPad) {
  define_pad(utilities());
  // The action removes the pad it was chosen from while choose_bar is still running, so the call
  // must not depend on that pad once the action returns.
  EXPECT_TRUE(choose_bar("qvutils", 4));
  EXPECT_EQ(pad_count(), 0);
  EXPECT_TRUE(system_menu_bar().actions().isEmpty());
  QApplication::processEvents();  // the old popup goes now
}

TEST_F(MenuBar, ARunTimeErrorOfABarGoesToTheErrorHook) {
  std::vector<int> hooked;
  // resume_next lets the run go on: the error does not escape choose_bar, which still returns true
  // because the bar did run.
  set_error_hook([&](const RuntimeError& e, int) {
    hooked.push_back(e.number());
    return OnError::resume_next;
  });
  define_pad({.name = "p", .bars = {{.prompt = "Fail", .action = [] { raise(error::kFileNotFound, "no program"); }}}});
  EXPECT_TRUE(choose_bar("p", 1));
  EXPECT_EQ(hooked, (std::vector<int>{error::kFileNotFound}));
}

}  // namespace

// In the written prompt, "\<" marks the next letter as the access letter, keeping its case, a
// leading "\" disables the bar, and "\-" makes a separator, which still counts as enabled. Both
// marks may combine: "\\<Nuevo" is disabled with N as its letter. The literals double each
// backslash for C++.
TEST_F(MenuBar, PromptsAsProgramsWriteThem) {
  const struct {
    const char* written;
    Prompt prompt;
  } rows[] = {{"\\<Archivo", {"Archivo", 'A', true, false}},
              {"Sa\\<lir", {"Salir", 'l', true, false}},
              {"\\Salir", {"Salir", 0, false, false}},
              {"\\\\<Nuevo", {"Nuevo", 'N', false, false}},
              {"\\-", {"", 0, true, true}},
              {"Plain", {"Plain", 0, true, false}}};
  for (const auto& row : rows) {
    const Prompt p = parse_prompt(row.written);
    EXPECT_EQ(p.text, row.prompt.text) << row.written;
    EXPECT_EQ(p.access, row.prompt.access) << row.written;
    EXPECT_EQ(p.enabled, row.prompt.enabled) << row.written;
    EXPECT_EQ(p.separator, row.prompt.separator) << row.written;
  }
}

TEST_F(MenuBar, SubPopupsMarksEnabledStatesAndKeyLabelsShowOnTheQtBar) {
  std::vector<std::string> ran;
  define_pad({.name = "QVPad10011001", .prompt = "Orders", .popup = "QVpopup10011001"});
  ASSERT_TRUE(
      define_bar("qvpopup10011001", 1, {.prompt = "New", .action = [&] { ran.push_back("new"); }, .key = "CTRL+N"}));
  // Names its sub-popup before that popup is defined below; the link goes by name, in any case,
  // and shows on the Qt bar once both exist.
  ASSERT_TRUE(define_bar("QVpopup10011001", 2, {.prompt = "Reports", .popup = "reports"}));
  ASSERT_TRUE(define_bar("QVpopup10011001", 9, {.prompt = "Delete", .action = [&] { ran.push_back("delete"); }}));
  EXPECT_FALSE(define_bar("nopopup", 1, {.prompt = "x"}));
  define_popup("REPORTS", {{.prompt = "Daily", .action = [&] { ran.push_back("daily"); }},
                           {.prompt = "Monthly", .action = [&] { ran.push_back("monthly"); }, .mark = true}});
  // Delete was defined as bar 9 but stands third, and its place in the popup is the number that
  // counts from then on.
  ASSERT_TRUE(set_bar_enabled("qvpopup10011001", 3, false));
  ASSERT_TRUE(set_bar_mark("qvpopup10011001", 1, true));

  QMenu* menu = system_menu_bar().actions()[0]->menu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> bars = menu->actions();
  ASSERT_EQ(bars.size(), 3);  // bar 9 went after the last
  EXPECT_TRUE(bars[0]->isChecked());
  EXPECT_EQ(bars[0]->shortcut().toString().toStdString(), "Ctrl+N");
  ASSERT_NE(bars[1]->menu(), nullptr);
  EXPECT_EQ(shown_texts(*bars[1]->menu()), (std::vector<std::string>{"Daily", "Monthly"}));
  EXPECT_TRUE(bars[1]->menu()->actions()[1]->isChecked());
  EXPECT_FALSE(bars[2]->isEnabled());

  EXPECT_FALSE(choose_bar("QVPad10011001", 3)) << "disabled";
  EXPECT_FALSE(choose_bar("QVPad10011001", 2)) << "opens a sub-popup";
  EXPECT_TRUE(choose_popup_bar("reports", 2));
  EXPECT_TRUE(choose_popup_bar("QVpopup10011001", 1));
  // Disabling the pad also blocks its bars: bar 1, chosen through its popup just above, is now
  // refused through the pad.
  set_pad_enabled("qvpad10011001", false);
  EXPECT_FALSE(system_menu_bar().actions()[0]->isEnabled());
  EXPECT_FALSE(choose_bar("QVPad10011001", 1));
  set_pad_enabled("qvpad10011001", true);

  // The bar's key label chooses it from the keyboard.
  main_window().show();
  // Qt runs shortcuts only for the active window, so the key click would otherwise find no bar.
  QApplication::setActiveWindow(&main_window());
  QTest::keyClick(&main_window(), Qt::Key_N, Qt::ControlModifier);
  // The refused choices added nothing; the second "new" comes from Ctrl+N.
  EXPECT_EQ(ran, (std::vector<std::string>{"monthly", "new", "new"}));

  // Marks each bar of the popup at once, including the one that opens a sub-popup and the disabled
  // one.
  set_popup_mark("QVpopup10011001", true);
  for (QAction* a : system_menu_bar().actions()[0]->menu()->actions()) EXPECT_TRUE(a->isChecked());
  main_window().hide();
}

// The first push keeps qvutils and the popup sub; the second keeps form1 alone, before form2 joins
// it. Popping returns them in reverse, and a third pop finds the stack empty and returns false.
TEST_F(MenuBar, TheMenuStackPutsBackWholeBarsInOrder) {
  define_pad(utilities());
  define_popup("sub", {{.prompt = "Inner"}});
  push_menu_bar();
  empty_menu_bar();
  define_pad({.name = "form1", .prompt = "Form one"});
  // A separate copy that does not touch the stack. It was taken after the bar was emptied, so
  // restoring it at the end brings back form1 and leaves no popup sub.
  const MenuBarState form_one = save_menu_bar();
  push_menu_bar();
  define_pad({.name = "form2", .prompt = "Form two"});
  EXPECT_EQ(menu_stack_depth(), 2);

  ASSERT_TRUE(pop_menu_bar());
  ASSERT_EQ(pad_count(), 1);
  EXPECT_EQ(pad_at(1), "form1");
  ASSERT_TRUE(pop_menu_bar());
  EXPECT_EQ(pad_at(1), "qvutils");
  ASSERT_NE(popup_bars("SUB"), nullptr);
  EXPECT_EQ(system_menu_bar().actions()[0]->text().toStdString(), "&Qavoren");
  EXPECT_FALSE(pop_menu_bar());

  restore_menu_bar(form_one);
  EXPECT_EQ(pad_at(1), "form1");
  EXPECT_EQ(popup_bars("sub"), nullptr);
}
