// The main menu form: its nodes from the menu table, its layout, and its keys, headless:
// the arrows, Escape, and choosing an option, the reorganise option among them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/menu_bar.h"
#include "platform/names/names.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "startup/entry.h"
#include "startup/error_handler.h"
#include "startup/ground/shared.h"
#include "startup/main_menu.h"
#include "startup/menu_table.h"
#include "startup/reorg_window.h"
#include "tests/startup/menu_testing.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;

using menu_testing::option;
using menu_testing::sub_menu;
using Keys = std::vector<std::string>;

// Menus are written as .QFM texts and loaded into the menu table by qv_ldmnu. A test then either
// builds a QVMainForm itself and inspects its nodes, or calls run_menu, which blocks in qv_vmenu
// while timers press the keys. In the second case something in the test has to close the menu, or
// the time limit does.
class MenuForm : public testing::Test {
 protected:
  void SetUp() override {
    register_programs();
    desktop::restore_default_menu_bar();
    // Cleared so that a test polling for the menu does not take a form of an earlier test for its
    // own.
    mainmenu() = nullptr;
  }
  void TearDown() override {
    // topLevelWidgets returns a list of its own, so forms can be released while the loop walks it.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &desktop::main_window()) desktop::release_form(w);
    desktop::restore_default_menu_bar();
    qvgointerpreter().reset();
    // The program counts in a local variable of its test, which is gone by now.
    names::programs().remove("PRECORD");
    // The work directory is removed after TearDown, when the fixture's members are destroyed, so
    // its tables are closed first.
    tables::close_all();
    QApplication::processEvents();
  }

  // A menu of two levels of sub-menus, loaded into the menu table.
  void load_two_levels() {
    // The closing numbers run 3, 2, 1 against the order of the lines, which lets a test see which
    // of the two the tree follows.
    dir.write("MREODB.QFM", option("MREODB", "WFORM", "Form", 3) + sub_menu("MREODB", "MSUB", "Sub-menu", 2) +
                                option("MREODB", "RREP", "Report", 1));
    dir.write("MSUB.QFM", option("MSUB", "TTAB", "Table", 1) + sub_menu("MSUB", "MDEEP", "Deeper", 2));
    dir.write("MDEEP.QFM", option("MDEEP", "QV_UPGRW", "Reorganise", 1) + option("MDEEP", "hlow", "Low", 2));
    // Names just the root, yet the options of MSUB and MDEEP are expected in the tree too, so
    // their files have to be written before this call.
    qv_ldmnu("MREODB");
  }

  void load_menu(const std::string& root_text) {
    dir.write("MREODB.QFM", root_text);
    qv_ldmnu("MREODB");
  }

  // Runs the menu as the entry does; at_start runs once the menu's loop is going. Returns
  // false when something had to end the loop after 10 seconds.
  bool run_menu(const std::function<void()>& at_start) {
    bool timed_out = false;
    // Both timers are local, so neither can fire into this function's variables after it has
    // returned.
    QTimer start, limit;
    start.setSingleShot(true);
    limit.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] { desktop::dispatch(at_start); });
    QObject::connect(&limit, &QTimer::timeout, [&] {
      timed_out = true;
      desktop::clear_events();
    });
    // Started ahead of qv_vmenu, because that call does not return until the menu closes; the zero
    // delay fires once the loop runs.
    start.start(0);
    limit.start(10000);
    qv_vmenu("MREODB", "MREODB");
    return !timed_out;
  }

  // Waits, yielding, for the reorganisation window; notes that it showed and whether the
  // menu was still there, and presses its Cancel.
  void cancel_the_window_when_it_opens() {
    if (QWidget* window = desktop::find_form("qvReorgWindow")) {
      window_seen = true;
      // Noted before the click, which closes the window and lets the menu go on to close itself.
      menu_open_with_window = desktop::find_form("QVMainForm") != nullptr;
      window->findChild<QPushButton*>("cancelbutton")->click();
      return;
    }
    // Looks again every 5 ms. It has to be a timer: the key press that opens the window does not
    // return while the window is open.
    QTimer::singleShot(5, &context, [this] { cancel_the_window_when_it_opens(); });
  }

  // Valid only while a menu form is up, as it goes through mainmenu(), which SetUp sets to null.
  static QTreeWidget* tree() { return mainmenu()->qvtviewobject->tree(); }
  // keyClick delivers the key at once, so the effect can be read on the next line.
  static void press(Qt::Key key) { QTest::keyClick(tree(), key); }

  bool window_seen = false;
  bool menu_open_with_window = false;
  QObject context;  // the test's timers go with it
  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  // Takes dialogs as its argument, so it is declared after it and goes first when the fixture is
  // destroyed.
  desktop::ScopedDialogs scoped{dialogs};
};

// The first image is for a closed node and the second for an open one; of these cases they differ
// for M alone, 6 and 5. The first letter counts in upper case only: "MSUB" gives 6 but "msub" and
// " MSUB" fall to 8. The interpreter's name is matched in either case and with more text after it,
// so "qv_intew2" gives 7 like "QV_INTEW".
TEST(MenuImages, FollowTheMembersFirstLetterThenTheInterpreterThenTheRest) {
  struct Case {
    std::string member;
    int image, expanded;
  } cases[] = {{"MSUB", 6, 5},    {"WFORM", 3, 3},    {"TTAB", 0, 0},      {"RREP", 1, 1},     {"PPROG", 2, 2},
               {"HHELP", 4, 4},   {"QV_INTEW", 7, 7}, {"qv_intew2", 7, 7}, {"QV_UPGRW", 8, 8}, {"QV_EXPOW", 8, 8},
               {"INDICES", 8, 8}, {"QVLRED", 8, 8},   {"msub", 8, 8},      {"wform", 8, 8},    {"ttab", 8, 8},
               {"rrep", 8, 8},    {"pprog", 8, 8},    {"hhelp", 8, 8},     {"", 8, 8},         {" MSUB", 8, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(menu_images(c.member), std::make_pair(c.image, c.expanded)) << "'" << c.member << "'";
}

// A title is translated when it begins with "MENU MANAGER" in capitals and its type is "MN", so
// "MENU MANAGER 2" changes while "Menu Manager" and a blank type do not. The language goes by its
// beginning as well: "spanish" and "porx" act as "spa" and "por". English keeps the title as it
// stands.
TEST(MenuNodeText, TheRootTitleFollowsTheLanguage) {
  struct Case {
    std::string title, type, language, shown;
  } cases[] = {{"MENU MANAGER", "MN", "spa", "Menu Principal"},      {"MENU MANAGER", "MN", "por", "Menu Principal"},
               {"MENU MANAGER", "MN", "ita", "Menu principale"},     {"MENU MANAGER", "MN", "eng", "MENU MANAGER"},
               {"MENU MANAGER 2  ", "MN", "spa", "Menu Principal"},  {"MENU MANAGER", "  ", "spa", "MENU MANAGER"},
               {"Menu Manager", "MN", "spa", "Menu Manager"},        {"Other", "MN", "ita", "Other"},
               {"MENU MANAGER", "MN", "spanish", "Menu Principal"},  {"MENU MANAGER", "MN", "porx", "Menu Principal"},
               {"MENU MANAGER", "MN", "italiano", "Menu principale"}};
  for (const Case& c : cases)
    EXPECT_EQ(menu_node_text(c.title, c.type, c.language), c.shown) << c.title << " " << c.language;
}

// Nodes are stored depth first: MSUB is followed by TTAB and MDEEP, MDEEP by its own two options,
// and RREP of the root comes last. A node of the root has an empty parent.
TEST_F(MenuForm, TheNodesComeInTheOrderOfTheTextsEachSubMenuFollowedByItsOptions) {
  load_two_levels();
  QVMainForm form("MREODB", "MREODB");
  struct Expected {
    std::string key, text;
    int image, expanded;
    bool submenu;
    std::string parent;
  } expected[] = {{"WFORM", "Form", 3, 3, false, ""},
                  {"MSUB", "Sub-menu", 6, 5, true, ""},
                  {"TTAB", "Table", 0, 0, false, "MSUB"},
                  {"MDEEP", "Deeper", 6, 5, true, "MSUB"},
                  {"QV_UPGRW", "Reorganise", 8, 8, false, "MDEEP"},
                  {"hlow", "Low", 8, 8, false, "MDEEP"},
                  {"RREP", "Report", 1, 1, false, ""}};
  const std::vector<treeview::Node>& nodes = form.qvtviewobject->nodes();
  // The loop below indexes the expected array by node, so the counts have to agree first.
  ASSERT_EQ(nodes.size(), std::size(expected));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].key, expected[i].key) << i;
    EXPECT_EQ(nodes[i].text, expected[i].text) << i;
    EXPECT_EQ(nodes[i].image, expected[i].image) << i;
    EXPECT_EQ(nodes[i].expanded_image, expected[i].expanded) << i;
    EXPECT_EQ(nodes[i].submenu, expected[i].submenu) << i;
    EXPECT_EQ(nodes[i].parent, expected[i].parent) << i;
  }
  // Sub-menus start closed, so of the seven nodes just the three of the root are on view.
  EXPECT_EQ(form.qvtviewobject->shown_keys(), (Keys{"WFORM", "MSUB", "RREP"}));
}

TEST_F(MenuForm, TheRootTitleShowsByLanguage) {
  load_two_levels();
  for (const auto& [language, title] : {std::pair{"spa", "Menu Principal"},
                                        {"por", "Menu Principal"},
                                        {"ita", "Menu principale"},
                                        {"eng", "MENU MANAGER"}}) {
    // One load serves the four languages: the title is translated while a form is built, so each
    // round needs a new form.
    shared().qv_msgl = language;
    QVMainForm form("MREODB", "MREODB");
    // Trailing blanks are cut so that a padded title compares equal.
    EXPECT_EQ(values::rtrim(form.qvtviewobject->title()), title) << language;
  }
}

TEST_F(MenuForm, AMenuThatContainsItselfShowsOnce) {
  // MSUB lists itself as its own first option. The inner MSUB still gets a node, but its options
  // are not added a second time, which would never end.
  dir.write("MSUB.QFM", sub_menu("MSUB", "MSUB", "Itself", 1) + option("MSUB", "PONE", "One", 2));
  load_menu(sub_menu("MREODB", "MSUB", "Sub", 1));
  QVMainForm form("MREODB", "MREODB");
  Keys keys;
  // Two nodes have the key MSUB, so the parent is needed to tell them apart.
  for (const treeview::Node& node : form.qvtviewobject->nodes()) keys.push_back(node.parent + "/" + node.key);
  EXPECT_EQ(keys, (Keys{"/MSUB", "MSUB/MSUB", "MSUB/PONE"}));
}

TEST_F(MenuForm, SubMenusNestedTooDeepShowWithoutTheirOptionsAndABoxSaysSo) {
  // 60,000 nested sub-menus once overflowed the stack while the nodes were added.
  constexpr int kNested = 60000;
  {
    // Rows are put straight into the table, which spares writing a menu text for each of the
    // 60,000 levels.
    auto menu = tables::Table::create("MREODB.DBM", menu_fields());
    menu->append(menu_root_row("MREODB"));
    std::string group = "MREODB";
    for (int i = 1; i <= kNested; ++i) {
      const std::string member = "M" + std::to_string(i);
      menu->append({{"qv_user", std::string("ALL")},
                    {"qv_gr_name", group},
                    {"qv_gr_mmbr", member},
                    {"qv_gr_type", std::string("MN")},
                    {"qv_title", member}});
      // Each new member is the group of the next row, which makes one chain: MREODB holds M1, M1
      // holds M2, and so on.
      group = member;
    }
    // Closed before the form opens the same table.
    menu->close();
  }
  QVMainForm form("MREODB", "MREODB");
  const std::vector<treeview::Node>& nodes = form.qvtviewobject->nodes();
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kMaxMenuDepth));
  EXPECT_EQ(nodes.front().key + "<" + nodes.front().parent, "M1<");
  // M100 is the last node to be shown; its option M101 is cut off, together with all that is
  // nested below it.
  EXPECT_EQ(nodes.back().key + "<" + nodes.back().parent, "M100<M99");
  // One box for the whole menu, however many levels were left out.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, menu_too_deep_text(shared().qv_msgl));
}

TEST_F(MenuForm, AMemoPastTheEndOfTheMemoFileReachesTheErrorHandler) {
  // A menu table whose titles are memos, and a memo file cut short: the error once left
  // the menu form's constructor and ended the program in std::terminate.
  std::vector<tables::Field> fields = menu_fields();
  for (tables::Field& f : fields)
    if (f.name == "qv_title") f = tables::memo_field("qv_title");
  {
    auto menu = tables::Table::create("MREODB.DBM", fields);
    menu->append({{"qv_user", std::string("ALL")},
                  {"qv_gr_name", std::string("MREODB")},
                  {"qv_gr_mmbr", std::string("PONE")},
                  {"qv_title", std::string(2000, 'x')}});
    menu->close();
  }
  // The title alone takes 2000 bytes, so in a file of 600 its text has to run past the end.
  fs::resize_file(dir / "MREODB.FPT", 600);
  std::vector<desktop::RuntimeError> errors;
  desktop::set_error_hook([&](const desktop::RuntimeError& e, int) {
    errors.push_back(e);
    // Lets the constructor carry on after the error, so the form is built and the error can be
    // counted. The second half installs the real handler, which ends the run instead.
    return desktop::OnError::resume_next;
  });
  QVMainForm form("MREODB", "MREODB");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message().find("MREODB.FPT"), std::string::npos) << errors[0].message();
  desktop::clear_error_hook();

  install_error_handler();
  // The end of the program leaves the constructor as an exception, which the caller can catch; the
  // box naming the file comes before it.
  EXPECT_THROW(QVMainForm("MREODB", "MREODB"), desktop::ProgramEnd);
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_NE(dialogs.shown().back().text.find("MREODB.FPT"), std::string::npos) << dialogs.shown().back().text;
}

TEST_F(MenuForm, TheFormsSizeCaptionAndLayout) {
  load_two_levels();
  // Gives the form a pad to clear away; with an empty bar the count of 0 below would prove
  // nothing.
  desktop::define_pad({.name = "other", .prompt = "Other"});
  QVMainForm form("MREODB", "MREODB");
  EXPECT_EQ(form.size(), QSize(300, 334));
  EXPECT_EQ(form.windowTitle().toStdString(), "Produccion");
  EXPECT_EQ(form.qvtviewobject->geometry(), QRect(0, 0, 300, 334));
  const treeview::Measures& m = form.qvtviewobject->measures;
  EXPECT_EQ(m.forecolor, QColor(Qt::black));
  EXPECT_EQ(m.backcolor, form.palette().color(QPalette::Window));
  // Compared as one list so that a failure prints the seven measures together.
  EXPECT_EQ((std::vector<int>{m.heighttitle, m.heightoption, m.ymargin, m.xmargin, m.offsetfirstoption, m.offsetoption,
                              m.textdisplacement}),
            (std::vector<int>{25, 25, 5, 10, 10, 30, 20}));
  EXPECT_EQ(form.qvtviewobject->tree()->font().family().toStdString(), "Arial");
  EXPECT_EQ(form.qvtviewobject->tree()->font().pointSize(), 12);
  EXPECT_EQ(desktop::pad_count(), 0) << "the menu bar is emptied";
  // Shown first because Qt holds back the resize event of a hidden widget until it is shown, and
  // the tree would keep its old size.
  form.show();
  form.resize(420, 500);
  EXPECT_EQ(form.qvtviewobject->geometry(), QRect(0, 0, 420, 500));
}

TEST_F(MenuForm, AMissingMenuTableIsARunTimeError) {
  std::vector<std::string> errors;
  desktop::set_error_hook([&](const desktop::RuntimeError& e, int) {
    errors.push_back(e.message());
    return desktop::OnError::resume_next;
  });
  // No menu was loaded, so there is no MREODB.DBM to open. As the hook resumes, the form is still
  // built, with no nodes in it.
  QVMainForm form("MREODB", "MREODB");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MREODB.DBM"), std::string::npos) << errors[0];
  EXPECT_TRUE(form.qvtviewobject->nodes().empty());
}

TEST_F(MenuForm, TheArrowKeysMoveInTheTreeAndEscapeClosesTheMenu) {
  load_two_levels();
  Keys seen;
  ASSERT_TRUE(run_menu([&] {
    press(Qt::Key_Down);
    seen.push_back(mainmenu()->qvtviewobject->current_key());
    // The first Right opens MSUB and the second steps to its first option, TTAB.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    seen.push_back(mainmenu()->qvtviewobject->current_key());
    // From TTAB down to MDEEP, which the next two keys open and enter, ending on QV_UPGRW.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    seen.push_back(mainmenu()->qvtviewobject->current_key());
    // An option has nothing to close, so Left goes to its sub-menu, MDEEP; Up then reaches TTAB,
    // the node above it.
    press(Qt::Key_Left);
    seen.push_back(mainmenu()->qvtviewobject->current_key());
    press(Qt::Key_Up);
    seen.push_back(mainmenu()->qvtviewobject->current_key());
    press(Qt::Key_Escape);
  }));
  EXPECT_EQ(seen, (Keys{"MSUB", "TTAB", "QV_UPGRW", "MDEEP", "TTAB"})) << "each key moves once";
  EXPECT_FALSE(desktop::find_form("QVMainForm"));
  // Running a menu must not leave an error hook behind.
  EXPECT_FALSE(desktop::has_error_hook());
}

TEST_F(MenuForm, TheReorganiseOptionOpensTheWindowAndTheMenuClosesAfterIt) {
  load_menu(option("MREODB", "QV_UPGRW", "Reorganise", 1));
  ASSERT_TRUE(run_menu([&] {
    // Armed before the key, since the press returns only when the reorganisation window has
    // closed.
    QTimer::singleShot(5, &context, [this] { cancel_the_window_when_it_opens(); });
    press(Qt::Key_Return);
  }));
  EXPECT_TRUE(window_seen);
  EXPECT_TRUE(menu_open_with_window);
  // No Escape was sent: the menu closed by itself once the option's program was done.
  EXPECT_FALSE(desktop::find_form("QVMainForm"));
}

// Programs are found by name in any case, but the rule that closes the menu after this option
// wants the name in capitals. So "qv_upgrw" opens the window and then leaves the menu up.
TEST_F(MenuForm, AKeyInAnotherCaseRunsTheProgramButLeavesTheMenuOpen) {
  load_menu(option("MREODB", "qv_upgrw", "Reorganise", 1));
  bool menu_open_after = false;
  ASSERT_TRUE(run_menu([&] {
    QTimer::singleShot(5, &context, [this] { cancel_the_window_when_it_opens(); });
    press(Qt::Key_Return);  // returns once the option's program has
    menu_open_after = desktop::find_form("QVMainForm") != nullptr;
    // Needed here to end the loop, which would otherwise run into the limit of 10 seconds and fail
    // the test.
    press(Qt::Key_Escape);
  }));
  EXPECT_TRUE(window_seen);
  EXPECT_TRUE(menu_open_after);
}

TEST_F(MenuForm, ADoubleClickRunsTheOptionByName) {
  load_menu(option("MREODB", "PRECORD", "Record", 1));
  int runs = 0;
  names::programs().add("PRECORD", [&] { ++runs; });
  ASSERT_TRUE(run_menu([&] {
    // visualItemRect measures in the viewport's coordinates, so the clicks go to the viewport and
    // not to the tree.
    const QPoint at = tree()->visualItemRect(tree()->topLevelItem(0)).center();
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    press(Qt::Key_Escape);
  }));
  // A click and a double click give one run together.
  EXPECT_EQ(runs, 1);
}

TEST_F(MenuForm, AnOptionThatNamesNoProgramEndsTheRunThroughTheErrorHandler) {
  load_menu(option("MREODB", "PNOPE", "Nothing", 1));
  install_error_handler();
  QTimer start;
  start.setSingleShot(true);
  // The key is pressed from a plain timer inside the loop, and ProgramEnd still has to come out of
  // qv_vmenu, the call that runs that loop.
  QObject::connect(&start, &QTimer::timeout,
                   [] { QTest::keyClick(mainmenu()->qvtviewobject->tree(), Qt::Key_Return); });
  start.start(0);
  EXPECT_THROW(qv_vmenu("MREODB", "MREODB"), desktop::ProgramEnd);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].text.find("PNOPE"), std::string::npos) << dialogs.shown()[0].text;
}

TEST_F(MenuForm, ClosingTheMainWindowClosesTheMenu) {
  load_two_levels();
  // Closing the main window calls this hook, and QVDestroyAll in turn closes the menu. No key is
  // sent, so nothing else but the time limit could end the loop.
  desktop::set_shutdown_hook([] { names::programs().run("QVDestroyAll"); });
  ASSERT_TRUE(run_menu([] { desktop::main_window().close(); }));
  EXPECT_FALSE(desktop::find_form("QVMainForm"));
}

TEST_F(MenuForm, TheProgramWithoutAnArgumentLoadsTheMenuShowsItAndEndsWhenItCloses) {
  dir.use_sqlite();
  dir.write("MREODB.QFM", option("MREODB", "QV_UPGRW", "Reorganise", 1));
  std::vector<std::string> shown;
  QTimer escape;
  QObject::connect(&escape, &QTimer::timeout, [&] {
    // The program first has to load the menu and build the form, so early ticks find no form or
    // one not yet visible.
    if (!mainmenu() || !mainmenu()->isVisible()) return;
    // Stopped before the key is sent, as a repeating timer could otherwise fire again while the
    // menu is closing.
    escape.stop();
    // Read ahead of Escape, because the form is not there any more when menu returns.
    shown = mainmenu()->qvtviewobject->shown_keys();
    QTest::keyClick(tree(), Qt::Key_Escape);
  });
  escape.start(5);
  EXPECT_EQ(menu(std::nullopt), desktop::status::kDone);
  EXPECT_EQ(shown, (Keys{"QV_UPGRW"}));
  EXPECT_TRUE(dir.exists("MREODB.QFO"));
  // The connection must be closed by the time the program ends.
  EXPECT_FALSE(shared().qvconnected);
  EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
